// Choosing the song in creative mode.
#include "menus/CreativeSelectionSong.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/FitOneLine.h"
#include "menus/GlobalDataManager.h"

namespace bopper {

// Makes the song list of the GlobalDataManager pageable by title. The selector keeps a pointer to
// the manager's own list, so that list must outlive it. The id and title getters both go through
// curSong and turn a missing song into an empty string.
bool CreativeSelectionSong::Load() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (!data) {
        Log::Error("[CreativeSelectionSong] | no GlobalDataManager: there is no song to choose");
        return false;
    }
    _songs = &data->SongSelectionDataList();
    // An empty list still counts as loaded: the buttons are bound, but the base class shows
    // nothing and HasEntry stays false.
    if (_songs->empty()) Log::Warning("[CreativeSelectionSong] | the song list is empty: there is no song to choose");
    return true;
}

std::size_t CreativeSelectionSong::Count() const { return _songs ? _songs->size() : 0; }

const SongSelectionModel* CreativeSelectionSong::curSong() const {
    return HasEntry() ? &(*_songs)[static_cast<std::size_t>(curIndex())] : nullptr;
}

std::string CreativeSelectionSong::curSongTitle() const {
    const SongSelectionModel* song = curSong();
    return song ? song->title() : std::string();
}

std::string CreativeSelectionSong::curSongId() const {
    const SongSelectionModel* song = curSong();
    return song ? song->id() : std::string();
}

void CreativeSelectionSong::Show(int index) {
    if (!_text) return;
    if (index < 0 || !_songs) {
        _text->text.clear();
        return;
    }
    // Only the label's text is shortened to fit, to 360 when there is no RectTransform;
    // curSongTitle returns the title unfitted.
    const auto* rect = _text->GetSceneObject().GetComponent<RectTransform>();
    _text->text =
        FitOneLine((*_songs)[static_cast<std::size_t>(index)].title(), rect ? rect->Size().x : 360.0f, _text->fontSize);
}

}  // namespace bopper
