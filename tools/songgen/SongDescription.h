// SongDescription: one built-in song as authored in assets/songs/*.json — its tempo, key,
// chord progression, melodic phrases and the sections that arrange them. The opponent sings
// every phrase of a sung section and the player answers it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songgen {

// One melody note of a phrase: when it starts and how long it lasts (beats from the phrase's
// start) and its pitch as a scale degree of the song's key (0 the tonic, 7 the octave above).
struct MelodyNote {
    double beat = 0;
    int degree = 0;
    double lengthBeats = 1;
};

struct Phrase {
    int bars = 1;  // 4 beats a bar
    std::vector<MelodyNote> melody;
};

// A part of the song. With phrases, each phrase is sung by the opponent and then answered by
// the player (the answer moved by `answerShift` scale degrees). Without, `bars` of music only.
struct Section {
    std::string name;
    std::vector<std::string> phrases;
    int answerShift = 0;
    int bars = 0;                      // instrumental sections only; even
    std::optional<int> bpm;            // a new tempo from this section on
};

struct SongDescription {
    std::string song;
    int week = 0;                      // 0: the tutorial
    std::string opponent;              // the opponent's character template name
    int bpm = 120;
    std::string key = "C";             // tonic: C, C#, Db, D ... B
    std::string scale = "major";       // "major" or "minor"
    std::uint32_t seed = 1;
    std::vector<std::string> progression;  // one chord a bar, roman numerals, repeated
    std::map<std::string, Phrase> phrases;
    std::vector<Section> sections;

    // The tonic's semitone above C (0-11).
    int TonicSemitone() const;
    // Semitones above the tonic of a scale degree (any integer; 7 is an octave).
    int DegreeSemitones(int degree) const;
    // The root's scale degree of chord `numeral` ("I".."VII", upper or lower case).
    static std::optional<int> ChordDegree(std::string_view numeral);

    // Parses and checks a description; on failure returns nothing and writes the reason to
    // `error` ("<what> : <why>").
    static std::optional<SongDescription> Parse(std::string_view json, std::string& error);
};

}  // namespace songgen
