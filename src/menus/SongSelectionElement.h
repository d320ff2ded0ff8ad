// SongSelectionElement: one card of the song-selection list — a song's tinted card, its opponent's
// icon, title and week label, the best score and the stored session total of the difficulty shown, the
// difficulty selector and the practice-rate selector under it (both hidden for the tutorial) and
// the play buttons: the plain one, or the one marked with the advertisement sign while the song is
// locked. The rate's arrows step through 0.5, 0.75, 1, 1.25 and 1.5 times the song's speed
// (wrapping); at any rate but 1 the label says the score will not be a record. A song that cannot be played says
// why ("Unavailable: …") in place of its selector, and its play buttons refuse.
//
// Holds (set by the card's maker before InjectData): the card's images, labels and buttons, and
// `iconLookup`, which turns the model's icon name into a picture (none: the icon shows blank).
// Subscribes (in InjectData): its own six buttons' clicks.
// Publishes: the play callback given to InjectData, with the song, the difficulty and the rate
// shown; the log lines "<card name> | OnPrevClicked", "<card name> | OnNextClicked" and
// "<card name> | OnSlowerClicked" and "<card name> | OnFasterClicked".
// Scores are read under the song's id (sessions record under it, whatever the title shows):
// "Best: " the song's best single score at the difficulty, and "Session total: " what is stored
// under id + "_" + difficulty — the session's running total when the song was last finished (the
// song's own score when played alone, the week's total so far when played in a week).
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Delegate.h"
#include "menus/SongSelectionMode.h"
#include "menus/SongSelectionModel.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace bopper {

class Button;
class Image;
class SceneObject;
class Sprite;
class Text;

class SongSelectionElement : public Component {
public:
    using PlayHandler = Delegate<void(const SongSelectionModel&, SongSelectionMode, float)>;
    using IconLookup = std::function<const Sprite*(std::string_view)>;

    Image* _songCard = nullptr;
    Image* _charIcon = nullptr;
    Text* _txtTitle = nullptr;
    Text* _txtWeek = nullptr;
    Text* _curScore = nullptr;
    Text* _bestScore = nullptr;  // may be absent
    SceneObject* _selectModeComponent = nullptr;
    Text* _curMode = nullptr;
    Button* _btnPrev = nullptr;
    Button* _btnNext = nullptr;
    Button* _btnPlay = nullptr;
    Button* _btnPlayAds = nullptr;
    // The practice-rate selector (its arrows and label); may be absent (the card then plays at 1).
    SceneObject* _rateSelector = nullptr;
    Button* _btnSlower = nullptr;
    Button* _btnFaster = nullptr;
    Text* _txtRate = nullptr;
    // The reason a song cannot be played, shown in the selector's place; may be absent.
    Text* _txtUnavailable = nullptr;
    IconLookup iconLookup;
    // Its place in the menu's list, set by the menu.
    int index = -1;

    static constexpr std::array<SongSelectionMode, 3> _allMode{SongSelectionMode::easy, SongSelectionMode::normal,
                                                               SongSelectionMode::hard};
    // The rates the arrows step through, slowest first.
    static constexpr std::array<float, 5> _allRate{0.5f, 0.75f, 1.0f, 1.25f, 1.5f};

    // Sets the card up for `model`: tint, icon, labels, the buttons bound, the locked look, the
    // difficulty at easy, the object named "Element | " + title; the tutorial (its id in any
    // case) without a selector.
    void InjectData(const SongSelectionModel& model, PlayHandler onBtnPlayClicked);

    const SongSelectionModel& model() const { return _model; }
    SongSelectionMode curSongSelectionMode() const { return _curSongSelectionMode; }
    // Shows the difficulty's label and its scores.
    void SetCurSongSelectionMode(SongSelectionMode mode);
    float curPracticeRate() const { return _curPracticeRate; }
    // Shows the rate ("Speed 1x", or "0.75x, no record"); one that is not in _allRate
    // is refused with a warning.
    void SetCurPracticeRate(float rate);
    // The label's text for `rate`.
    static std::string RateLabel(float rate);

    // Neither unlocked by the player nor playable as listed.
    static bool IsLocked(const SongSelectionModel& model);
    // Shows the plain or the marked play button as the song is now unlocked or not.
    void RefreshLock();
    // Says the song cannot be played, and why; its play buttons refuse from then on.
    void SetUnavailable(const std::string& reason);
    bool IsUnavailable() const { return _unavailable; }

    // The play button showing (the marked one while locked); null when none.
    Button* ShownPlayButton() const;
    // The element of this card that stands where `element` stands on another card (the same
    // button), or the card's first one that can be pressed; null when none can.
    Component* Counterpart(const Component* element, const SongSelectionElement& other) const;

    void OnPrevClicked();
    void OnNextClicked();
    // The next slower or faster rate of _allRate, wrapping at the ends.
    void OnSlowerClicked();
    void OnFasterClicked();

private:
    void OnPlayClicked();
    // Labels fitted to their boxes: a smaller size, then a shortened text.
    static void FitLabel(Text& label, std::string text, int largest, int smallest);

    SongSelectionModel _model;
    PlayHandler _onBtnPlayClicked;
    SongSelectionMode _curSongSelectionMode = SongSelectionMode::easy;
    float _curPracticeRate = 1.0f;
    bool _unavailable = false;
};

}  // namespace bopper
