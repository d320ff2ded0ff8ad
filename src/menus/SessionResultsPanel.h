// SessionResultsPanel: the card that shows, when the entry scene is loaded again after a session
// was played to its end (a song, a week, the tutorial), what the player did in it: the session's
// title, score, accuracy (one decimal), the count of each judgement (Miss counts the notes let
// pass and the presses with no note), the longest combo and, for a one-song session, the best
// score of that song at that difficulty. A session left unfinished (a defeat, or the player
// going home) shows nothing.
//
// It never holds up the menus: the screen the session came back to is there at once, under the
// card; one press (OK, Enter, Escape, a click anywhere) or the next change of screen puts it away.
//
// Holds (set by the scene): `card`, the card's object (hidden until there is something to show;
// a Button on it takes the click); the labels of the title, the score, the accuracy, each count
// (Sick, Good, Bad, Shit, Miss), the combo and the best score with its caption (`bestRow`,
// hidden for a week).
// Reads: the session (SessionData) when the scene is made — before any play command clears it —
// the song and week lists for their titles, the stored best score; the entry scene's screen.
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
    };
    // Nothing unless the session's songs were all played to their end.
    static std::optional<Summary> Summarise(const SessionData& session, GlobalDataManager& data);
    // "93.4%".
    static std::string AccuracyText(double accuracy);

    SceneObject* card = nullptr;
    Text* title = nullptr;
    Text* score = nullptr;
    Text* accuracy = nullptr;
    // Sick, Good, Bad, Shit, Miss.
    std::array<Text*, 5> counts{};
    Text* combo = nullptr;
    Text* best = nullptr;
    SceneObject* bestRow = nullptr;

    bool IsShowing() const;
    const std::optional<Summary>& Shown() const { return _summary; }
    void Dismiss();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Fill(const Summary& summary);

    std::optional<Summary> _summary;
    // The screen the card appeared beside, learnt in its first frame (after the first screen showed).
    std::optional<ScreenType> _screen;
};

}  // namespace bopper
