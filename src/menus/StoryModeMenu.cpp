// The story screen: week paging, the background fades, the play button and the stored week.
#include "menus/StoryModeMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "menus/BackgroundFade.h"
#include "menus/EntryScene.h"
#include "menus/GlobalDataManager.h"
#include "menus/StoredKeys.h"
#include "menus/StorySongElement.h"
#include "services/StoredSettings.h"

namespace bopper {
namespace {
// Shows one story week at a time and keeps the panel, backgrounds, play button and stored index in
// step with it. Awake picks the starting week, and paging and re-showing go through
// SetCurStorySongModel as well, so the shared state _data and _curIndex changes in one place. The
// panel works out whether the week is unlocked and playable; this screen reads those answers after
// filling it. Play checks them again, then hands the week to the entry scene.
constexpr std::string_view kOwner = "StoryModeMenu";
}  // namespace

void StoryModeMenu::Awake() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (!data) {
        Log::Error("[StoryModeMenu] | no GlobalDataManager: there is no week to show");
    } else {
        // Points at the manager's own list, not a copy, so the index is checked against its
        // current size on each use.
        _data = &data->StoryModeDataList();
    }
    const bool any = _data && !_data->empty();
    if (_textNoWeek) _textNoWeek->GetSceneObject().SetActive(!any);
    if (_curStorySongElement) _curStorySongElement->GetSceneObject().SetActive(any);
    if (_btnPrev) _btnPrev->GetSceneObject().SetActive(any);
    if (_btnNext) _btnNext->GetSceneObject().SetActive(any);
    if (!any) {
        if (_btnPlay) _btnPlay->GetSceneObject().SetActive(false);
        if (_textUnlockSongToPlay) _textUnlockSongToPlay->GetSceneObject().SetActive(false);
        if (_data) Log::Warning("[StoryModeMenu] | the week list is empty: no week to show");
        // A null _data marks the screen as having no week; the other methods test it and do
        // nothing.
        _data = nullptr;
        return;
    }
    const int stored = StoredSettings::GetInt(kOwner, StoredKeys::storyModeCurSongModelIndex, 0);
    // With 7 weeks, a stored 6 is kept, while 7 or -1 falls back to week 0.
    const bool inList = stored >= 0 && static_cast<std::size_t>(stored) < _data->size();
    SetCurStorySongModel(inList ? static_cast<std::size_t>(stored) : 0);
    if (_btnPlay) _btnPlay->onClick.Add(Listener<&StoryModeMenu::OnPlayClicked>());
    if (_btnPrev) _btnPrev->onClick.Add(Listener<&StoryModeMenu::OnPrevClicked>());
    if (_btnNext) _btnNext->onClick.Add(Listener<&StoryModeMenu::OnNextClicked>());
}

void StoryModeMenu::OnEnable() {
    // The first showing is the set-up's; later ones refresh the week in place.
    if (_firstEnable) {
        _firstEnable = false;
        return;
    }
    if (!_set || !_data || !_curStorySongElement) return;
    // Read before the refresh, because InjectData puts the panel back to easy.
    const auto mode = _curStorySongElement->curSongSelectionMode();
    SetCurStorySongModel(_curIndex);
    _curStorySongElement->SetCurSongSelectionMode(mode);
}

const StorySongModel* StoryModeMenu::curStorySongModel() const {
    return _data && _curIndex < _data->size() ? &(*_data)[_curIndex] : nullptr;
}

void StoryModeMenu::SetCurStorySongModel(std::size_t index) {
    if (!_data || index >= _data->size()) return;
    _set = true;
    _curIndex = index;
    const StorySongModel& week = (*_data)[index];
    if (_curStorySongElement) _curStorySongElement->InjectData(week);
    if (_backgroundLayer1) _backgroundLayer1->FadeTo(week.backgroundColor());
    if (_backgroundLayer2) _backgroundLayer2->FadeTo(week.backgroundColorLayer2());
    // These flags belong to the week last injected, so they must be read after InjectData. With no
    // panel both are false and play stays hidden.
    const bool unlocked = _curStorySongElement && _curStorySongElement->isUnlockedAll();
    const bool playable = _curStorySongElement && _curStorySongElement->isPlayable();
    if (_btnPlay) _btnPlay->GetSceneObject().SetActive(unlocked && playable);
    if (_textUnlockSongToPlay) {
        _textUnlockSongToPlay->GetSceneObject().SetActive(!(unlocked && playable));
        // A week that is both locked and unavailable gets the unavailable hint, since unlocking
        // its songs would not make it playable.
        _textUnlockSongToPlay->text = playable ? kUnlockHint : kUnavailableHint;
    }
    // This also runs for the first showing, so an out-of-range stored index is replaced by 0.
    StoredSettings::SetInt(StoredKeys::storyModeCurSongModelIndex, static_cast<int>(index));
}

void StoryModeMenu::OnPrevClicked() {
    Log::Info(GetSceneObject().Name() + " | OnPrevClicked");
    if (!_data || _data->empty()) return;
    // The index is unsigned, so 0 - 1 would become a huge value that SetCurStorySongModel ignores;
    // the first of 7 weeks goes to index 6 instead.
    SetCurStorySongModel(_curIndex == 0 ? _data->size() - 1 : _curIndex - 1);
}

void StoryModeMenu::OnNextClicked() {
    Log::Info(GetSceneObject().Name() + " | OnNextClicked");
    if (!_data || _data->empty()) return;
    // Using >= also brings an index beyond the end back to the first week.
    SetCurStorySongModel(_curIndex + 1 >= _data->size() ? 0 : _curIndex + 1);
}

void StoryModeMenu::OnPlayClicked() {
    const StorySongModel* week = curStorySongModel();
    if (!week || !_curStorySongElement) return;
    // The button shows only for a playable week; a click that raced a refresh is refused here too.
    if (!_curStorySongElement->isUnlockedAll() || !_curStorySongElement->isPlayable()) {
        Log::Warning("[StoryModeMenu] | OnPlayClicked | week '" + week->id() + "' cannot be played now");
        return;
    }
    EntryScene* entry = EntryScene::Instance();
    if (!entry) {
        Log::Error("[StoryModeMenu] | OnPlayClicked | no entry scene: the week cannot be started");
        return;
    }
    entry->ClickPlaySong(week->id(), week->songList(), _curStorySongElement->curSongSelectionMode());
}

}  // namespace bopper
