// Reading and checking a song description.
#include "SongDescription.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace songgen {
namespace {

// Turns the JSON text of a song into a checked SongDescription, or into one line of error text.
// Parse reads the fields in a fixed order through the Need helpers, and a broken rule throws
// Invalid, which Parse catches, so the helpers never return a half-checked value. Phrases are read
// before sections because a section may only name a phrase already stored. The remaining methods
// turn keys, scale degrees and chord numerals into numbers, and Parse uses the same lookups to
// reject names they don't know.
constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
// Semitones above the tonic for degrees 0 to 6. Both tables need exactly seven entries, since
// DegreeSemitones folds a degree into that range before indexing.
constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};

// Kept apart from the JSON library's exceptions so that Parse can word the two failures
// differently: broken syntax on one side, a broken rule on the other.
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Matches the exact spelling, so "c" is unknown while "C#" and "Db" both give 1. Parse relies on
// the empty result to reject a key.
std::optional<int> TonicOf(std::string_view key) {
    static const std::pair<std::string_view, int> names[] = {
        {"C", 0},  {"C#", 1}, {"Db", 1},  {"D", 2},  {"D#", 3}, {"Eb", 3}, {"E", 4},   {"F", 5},  {"F#", 6},
        {"Gb", 6}, {"G", 7},  {"G#", 8},  {"Ab", 8}, {"A", 9},  {"A#", 10}, {"Bb", 10}, {"B", 11},
    };
    for (const auto& [name, semitone] : names)
        if (name == key) return semitone;
    return std::nullopt;
}

// The returned reference points into `object`, so it is valid only while that JSON value lives.
// `where` goes in front of the message to tell the author which part of the song is at fault.
const nlohmann::json& Need(const nlohmann::json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) throw Invalid(where + " has no \"" + key + "\"");
    return *it;
}

// A number written with a fraction, such as 120.0, is refused, because the JSON library stores it
// as floating point.
int NeedInt(const nlohmann::json& object, const char* key, const std::string& where) {
    const auto& value = Need(object, key, where);
    if (!value.is_number_integer()) throw Invalid(where + ": \"" + key + "\" must be an integer");
    return value.get<int>();
}

std::string NeedString(const nlohmann::json& object, const char* key, const std::string& where) {
    const auto& value = Need(object, key, where);
    // The type is tested first, since get<std::string>() on another type would throw the library's
    // own exception and the message would lose `where`.
    if (!value.is_string() || value.get<std::string>().empty())
        throw Invalid(where + ": \"" + key + "\" must be a non-empty string");
    return value.get<std::string>();
}

// Checks each note against the one before it, so the melody comes out sorted and without overlaps.
// SongPlan depends on this to keep its notes in time order.
Phrase ReadPhrase(const nlohmann::json& value, const std::string& where) {
    if (!value.is_object()) throw Invalid(where + " must be an object");
    Phrase phrase;
    phrase.bars = NeedInt(value, "bars", where);
    if (phrase.bars < 1 || phrase.bars > 8) throw Invalid(where + ": \"bars\" must be 1 to 8");
    const auto& melody = Need(value, "melody", where);
    if (!melody.is_array() || melody.empty()) throw Invalid(where + ": \"melody\" must be a non-empty array");
    // Starting below zero lets the first note sit on beat 0. A first note at -0.5 gets past this
    // test but fails against lastEnd, which starts at 0.
    double last = -1;
    double lastEnd = 0;
    for (std::size_t i = 0; i < melody.size(); ++i) {
        const std::string at = where + " note " + std::to_string(i);
        const auto& n = melody[i];
        // The size test must come before the indexing, as reading past the end of a const JSON
        // array is undefined.
        if (!n.is_array() || n.size() != 3 || !n[0].is_number() || !n[1].is_number_integer() || !n[2].is_number())
            throw Invalid(at + " must be [beat, scale degree, length in beats]");
        MelodyNote note{n[0].get<double>(), n[1].get<int>(), n[2].get<double>()};
        // Notes sit on the sixteenth grid, in order, inside the phrase.
        if (std::fabs(note.beat * 4 - std::round(note.beat * 4)) > 1e-9 || note.beat <= last)
            throw Invalid(at + ": beats must rise on the quarter-beat grid");
        // In a 2-bar phrase the limit is beat 8: a note at 7 may last 1 beat but not 1.25. The
        // small tolerance absorbs floating-point error in the sum.
        if (!(note.lengthBeats > 0) || note.beat + note.lengthBeats > phrase.bars * 4 + 1e-9)
            throw Invalid(at + ": the note must end inside the phrase");
        if (note.beat < lastEnd - 1e-9) throw Invalid(at + ": the note starts before the previous one ends");
        if (note.degree < -14 || note.degree > 14) throw Invalid(at + ": scale degree must be -14 to 14");
        last = note.beat;
        lastEnd = note.beat + note.lengthBeats;
        phrase.melody.push_back(note);
    }
    return phrase;
}

}  // namespace

// Parse never lets an unknown key through. A description filled in by hand with one is treated as
// C.
int SongDescription::TonicSemitone() const { return TonicOf(key).value_or(0); }

int SongDescription::DegreeSemitones(int degree) const {
    const int* steps = scale == "minor" ? kMinor : kMajor;
    // Rounds down for negative degrees, where plain division would round towards zero. Degree -1
    // gives octave -1 and step 6, so -12 + 11 = -1 semitone in major; degree -7 gives octave -1
    // and step 0, so -12.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    return octave * 12 + steps[degree - octave * 7];
}

// The position in the list is the degree, so "V" and "v" both give 4. Case does not change the
// chord, because SongPlan builds the triad from the song's scale.
std::optional<int> SongDescription::ChordDegree(std::string_view numeral) {
    std::string upper(numeral);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::string_view names[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    for (int i = 0; i < 7; ++i)
        if (names[i] == upper) return i;
    return std::nullopt;
}

// `error` is written only on failure. Exceptions other than the two kinds caught below pass on to
// the caller.
std::optional<SongDescription> SongDescription::Parse(std::string_view json, std::string& error) {
    try {
        const nlohmann::json doc = nlohmann::json::parse(json);
        if (!doc.is_object()) throw Invalid("the description must be a JSON object");
        SongDescription d;
        d.song = NeedString(doc, "song", "the description");
        const std::string where = "song \"" + d.song + "\"";
        // The name becomes the start of the output file names, so separators, dots and spaces are
        // kept out of it.
        if (!std::all_of(d.song.begin(), d.song.end(), [](unsigned char c) { return std::isalnum(c) || c == '-'; }))
            throw Invalid(where + ": the name may hold letters, digits and '-' only");
        d.week = NeedInt(doc, "week", where);
        d.opponent = NeedString(doc, "opponent", where);
        d.bpm = NeedInt(doc, "bpm", where);
        if (d.bpm < 40 || d.bpm > 240) throw Invalid(where + ": \"bpm\" must be 40 to 240");
        d.key = NeedString(doc, "key", where);
        if (!TonicOf(d.key)) throw Invalid(where + ": unknown key \"" + d.key + "\"");
        d.scale = NeedString(doc, "scale", where);
        if (d.scale != "major" && d.scale != "minor") throw Invalid(where + ": \"scale\" must be major or minor");
        // A negative seed is accepted and wraps round, so -1 becomes 4294967295.
        d.seed = static_cast<std::uint32_t>(NeedInt(doc, "seed", where));

        const auto& progression = Need(doc, "progression", where);
        // An empty progression must not get through: SongPlan takes the bar number modulo its
        // size.
        if (!progression.is_array() || progression.empty()) throw Invalid(where + ": \"progression\" must be a non-empty array");
        for (const auto& chord : progression) {
            if (!chord.is_string() || !ChordDegree(chord.get<std::string>()))
                throw Invalid(where + ": chords are roman numerals I to VII");
            d.progression.push_back(chord.get<std::string>());
        }

        const auto& phrases = Need(doc, "phrases", where);
        if (!phrases.is_object() || phrases.empty()) throw Invalid(where + ": \"phrases\" must be a non-empty object");
        for (const auto& [name, value] : phrases.items())
            d.phrases.emplace(name, ReadPhrase(value, where + " phrase \"" + name + "\""));

        const auto& sections = Need(doc, "sections", where);
        if (!sections.is_array() || sections.empty()) throw Invalid(where + ": \"sections\" must be a non-empty array");
        for (std::size_t i = 0; i < sections.size(); ++i) {
            const std::string at = where + " section " + std::to_string(i);
            const auto& s = sections[i];
            if (!s.is_object()) throw Invalid(at + " must be an object");
            Section section;
            section.name = NeedString(s, "name", at);
            if (s.contains("bpm")) {
                section.bpm = NeedInt(s, "bpm", at);
                if (*section.bpm < 40 || *section.bpm > 240) throw Invalid(at + ": \"bpm\" must be 40 to 240");
            }
            // The presence of "phrases" decides the kind of section. A sung one takes its length
            // from its phrases and ignores "bars"; an instrumental one ignores "answerShift".
            if (s.contains("phrases")) {
                const auto& list = s["phrases"];
                if (!list.is_array() || list.empty()) throw Invalid(at + ": \"phrases\" must be a non-empty array");
                for (const auto& p : list) {
                    if (!p.is_string() || !d.phrases.contains(p.get<std::string>()))
                        throw Invalid(at + ": unknown phrase " + p.dump());
                    section.phrases.push_back(p.get<std::string>());
                }
                if (s.contains("answerShift")) section.answerShift = NeedInt(s, "answerShift", at);
            } else {
                section.bars = NeedInt(s, "bars", at);
                // SongPlan gives each singer's turn half of these bars using integer division, so
                // an odd count would lose one: 5 would become 2 and 2.
                if (section.bars < 2 || section.bars % 2 != 0)
                    throw Invalid(at + ": an instrumental section needs an even number of bars (2 or more)");
            }
            d.sections.push_back(std::move(section));
        }
        return d;
    } catch (const nlohmann::json::exception& e) {
        error = std::string("the description is not valid JSON : ") + e.what();
    } catch (const Invalid& e) {
        error = std::string("the description is invalid : ") + e.what();
    }
    return std::nullopt;
}

}  // namespace songgen
