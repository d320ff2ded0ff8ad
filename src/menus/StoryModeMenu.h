// StoryModeMenu: the story screen — one week of the week list at a time in its panel, paged
// with previous and next (wrapping at both ends), the two background layers fading to the week's
// colours over 0.5 s, and the play button, shown only when every song of the week is unlocked
// (the hint saying where songs are unlocked shows instead) and none is unavailable. Playing
// starts one story session of the week's songs in order at the panel's difficulty. The week
// shown is stored on every change of week, so the screen opens on it at the next launch; a
// stored index beyond the list shows the first week. With no week at all it says so and offers
// no play. Each time the screen shows again the panel is filled afresh (a song unlocked on the
// song-selection screen meanwhile loses its lock mark), keeping the difficulty chosen.
//
// Holds (set by the scene): the play button, the hint, the paging buttons, the background
// layers' fades, the week panel, the label shown when there is no week.
// Reads: GlobalDataManager::StoryModeDataList; stored "storyModeCurSongModelIndex" (integer).
// Publishes: the log lines "<object name> | OnPrevClicked" / " | OnNextClicked"; the play command
// EntryScene::ClickPlaySong(week id, its songs, difficulty).
#pragma once

#include "engine/core/Component.h"

#include <cstddef>
#include <string>
#include <vector>

namespace bopper {

class BackgroundFade;
class Button;
class StorySongElement;
class StorySongModel;
class Text;

class StoryModeMenu : public Component {
public:
    static constexpr float kBackgroundFadeSeconds = 0.5f;
    static constexpr const char* kUnlockHint = "Unlock every song of this week in Song selection to play it";
    static constexpr const char* kUnavailableHint = "This week cannot be played: one of its songs is unavailable";

    Button* _btnPlay = nullptr;
    Text* _textUnlockSongToPlay = nullptr;
    Button* _btnPrev = nullptr;
    Button* _btnNext = nullptr;
    BackgroundFade* _backgroundLayer1 = nullptr;
    BackgroundFade* _backgroundLayer2 = nullptr;
    StorySongElement* _curStorySongElement = nullptr;
    // Shown instead of the panel when the list has no week.
    Text* _textNoWeek = nullptr;

    // The week shown; null when there is none.
    const StorySongModel* curStorySongModel() const;
    std::size_t curIndex() const { return _curIndex; }
    // Shows the week at `index` of the list (nothing for an index outside it).
    void SetCurStorySongModel(std::size_t index);

    void OnPrevClicked();
    void OnNextClicked();
    void OnPlayClicked();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    const std::vector<StorySongModel>* _data = nullptr;
    std::size_t _curIndex = 0;
    bool _set = false;
    bool _firstEnable = true;
};

}  // namespace bopper
