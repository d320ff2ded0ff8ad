// SessionResultsPanel: the card that shows, when the entry scene is loaded again after a session
// was played to its end (a song, a week, the tutorial), what the player did in it: the session's
// title, score, accuracy (one decimal), the count of each judgement — the notes let pass (judged
// None) as "Missed", and apart from them the stray presses with no note to hit (Miss) — the
// longest combo and, for a one-song session, the best score of that song at that difficulty. A session left unfinished (a defeat, or the player
// going home) shows nothing.
// Timing: the mean offset of the player's hits and its spread ("+12 ms ±18"; above 0: late; at a
// practice rate, in the player's own time). Over
// at least kMinHitsToAdjust hits with the mean, in whole ms, beyond kAdjustBeyondMs either way, a
// button offers to add it to the audio offset ("Adjust audio offset by +12 ms"); pressed, it
// stores the new offset (timing.audioOffsetMs, kept within its range) at once and says so.
//
// It never holds up the menus: the screen the session came back to is there at once, under the
// card. A prompt open over the screen (the rating prompt, the personalised-ads question) comes
// first: the card shows once it has closed, and takes the keys from the screen. One press (OK, Enter, Escape, a click anywhere) or the next change of screen puts it away.
//
// Holds (set by the scene): `card`, the card's object (hidden until there is something to show;
// a Button on it takes the click); the labels of the title, the score, the accuracy, each count
// (Sick, Good, Bad, Shit, Missed, Stray), the combo and the best score with its caption (`bestRow`,
// hidden for a week).
// Reads: the session (SessionData) when the scene is made — before any play command clears it —
// the song and week lists for their titles, the stored best score; the entry scene's screen and
// whether one of its prompts is open.
#pragma once

#include "engine/core/Component.h"
#include "menus/MatchResults.h"
#include "menus/ScreenType.h"
#include "menus/SongSelectionMode.h"

#include <array>
#include <optional>
#include <string>

namespace bopper {

class Button;
class GlobalDataManager;
class SceneObject;
class SessionData;
class Text;

class SessionResultsPanel : public Component {
public:
    // What the card shows: a session played to its end.
    struct Summary {
        std::string title;
        MatchResults results;
        // The one song of a one-song session; empty for a week.
        std::string song;
        SongSelectionMode mode = SongSelectionMode::normal;
        int best = 0;
        // The practice rate the session played at: the hits' offsets are song time, the player's
        // offset is their own.
        float rate = 1.0f;
    };
    // Nothing unless the session's songs were all played to their end.
    static std::optional<Summary> Summarise(const SessionData& session, GlobalDataManager& data);
    // "93.4%".
    static std::string AccuracyText(double accuracy);
    static constexpr int kMinHitsToAdjust = 50;
    static constexpr int kAdjustBeyondMs = 10;
    // "+12 ms ±18" in the player's own time (song time over `rate`); "–" without hits.
    static std::string TimingText(const MatchResults& results, float rate = 1.0f);
    // The whole ms the audio offset could move by; none when the hits are too few or the mean too small.
    static std::optional<int> OffsetAdjustmentMs(const MatchResults& results, float rate = 1.0f);

    SceneObject* card = nullptr;
    Text* title = nullptr;
    Text* score = nullptr;
    Text* accuracy = nullptr;
    // Sick, Good, Bad, Shit, the notes let pass (None), the stray presses (Miss).
    std::array<Text*, 6> counts{};
    Text* combo = nullptr;
    Text* best = nullptr;
    SceneObject* bestRow = nullptr;
    Text* timing = nullptr;
    // Shown only with an adjustment to offer.
    Button* adjust = nullptr;

    bool IsShowing() const;
    const std::optional<Summary>& Shown() const { return _summary; }
    void Dismiss();
    // Adds the offered adjustment to the stored audio offset, once.
    void OnClickAdjust();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Fill(const Summary& summary);

    std::optional<Summary> _summary;
    // There is a card to show, waiting for the entry scene's prompts to close.
    bool _pending = false;
    // The screen the card appeared beside, learnt in its first frame (after the first screen showed).
    std::optional<ScreenType> _screen;
};

}  // namespace bopper
