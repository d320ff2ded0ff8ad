// The week panel of the story screen.
#include "menus/StorySongElement.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "menus/FitOneLine.h"
#include "menus/GlobalDataManager.h"
#include "menus/StorySongTrack.h"

#include <algorithm>
#include <cctype>

namespace bopper {
namespace {

// Fills the week panel from a model and keeps its difficulty and scores current. InjectData copies
// the model, fits the rows to the song count, derives the unlocked and playable flags song by
// song, then resets the difficulty, which in turn refreshes the scores. The paging buttons change
// only the difficulty, through that same setter. The tutorial week is recognised by its id
// whatever the letter case, so "Tutorial" and "TUTORIAL" both match.
bool IsTutorial(const std::string& id) {
    std::string lower = id;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "tutorial";
}

}  // namespace

void StorySongElement::Awake() {
    // InjectData calls this directly, so Awake can run twice; the flag stops each click from being
    // handled twice.
    if (_bound) return;
    _bound = true;
    if (_btnPrev) _btnPrev->onClick.Add(Listener<&StorySongElement::OnPrevClicked>());
    if (_btnNext) _btnNext->onClick.Add(Listener<&StorySongElement::OnNextClicked>());
}

void StorySongElement::InjectData(const StorySongModel& model) {
    Awake();  // the screen may fill the panel before the panel itself has woken
    // The panel's own copy lets later difficulty changes look up scores without the caller's
    // object.
    _model = model;
    if (_avatar) {
        _avatar->sprite = store && !model.charIcon().empty() ? SpriteAtlas::Find(*store, model.charIcon()) : nullptr;
        // Without its picture the avatar's place stays empty rather than a blank box.
        _avatar->SetEnabled(_avatar->sprite != nullptr);
    }
    if (_title) {
        const auto* rect = _title->GetSceneObject().GetComponent<RectTransform>();
        _title->text = rect ? FitOneLine(model.title(), rect->Size().x, _title->fontSize) : model.title();
    }

    GlobalDataManager* data = GlobalDataManager::Instance();
    const std::vector<std::string>& songs = model.songList();
    // A long week's rows share the holder's height.
    float spacing = 0.0f;
    if (_trackListHolder)
        if (auto* layout = _trackListHolder->GetComponent<VerticalLayoutGroup>()) spacing = layout->spacing;
    // At least 1, so that a week without songs does not divide by zero.
    const float count = static_cast<float>(std::max<std::size_t>(songs.size(), 1));
    // With the default sizes and a spacing of 8, 4 songs would get (360 - 24) / 4 = 84 and are
    // capped at 72, while 6 songs get (360 - 40) / 6, about 53.3.
    const float height = std::min(rowHeight, (rowsHeight - spacing * (count - 1.0f)) / count);

    // Both flags start true and a single failing song clears them, so they must be reset for each
    // week.
    _isUnlockedAll = true;
    _isPlayable = true;
    for (std::size_t i = 0; i < songs.size(); ++i) {
        // Rows are kept from week to week, so a new one is made only when this week is longer than
        // those shown before.
        if (_trackList.size() < i + 1) {
            StorySongTrack* made = _trackListPrefab && _trackListHolder ? _trackListPrefab(*_trackListHolder) : nullptr;
            if (!made) {
                Log::Error("[StorySongElement] | InjectData | no row template; the week's songs are not shown");
                break;
            }
            _trackList.push_back(made);
        }
        const std::string& id = songs[i];
        const SongSelectionModel* listed = data ? data->FindSong(id) : nullptr;
        // Either source is enough: the catalogue entry or the player's stored progress. With no
        // data manager the song counts as locked.
        const bool unlocked = (listed && listed->isUnlocked()) || (data && data->GlobalData().SongIsUnlocked(id));
        StorySongTrack& row = *_trackList[i];
        row.Init(id, unlocked);
        const std::string reason = data ? data->SongUnavailableReason(id) : std::string();
        row.SetUnavailableReason(reason);
        // Comes after the reason is set, because changing the row's font size shortens that reason
        // again.
        row.FitHeight(height, rowHeight);
        row.GetSceneObject().SetActive(true);
        if (!unlocked) _isUnlockedAll = false;
        if (!reason.empty()) _isPlayable = false;
    }
    // Rows left from a longer week would otherwise still show its songs.
    for (std::size_t i = songs.size(); i < _trackList.size(); ++i) _trackList[i]->GetSceneObject().SetActive(false);

    // Also refreshes the scores, which are read from _model, so the new model must already be in
    // place. A caller that wants to keep the old difficulty sets it again afterwards.
    SetCurSongSelectionMode(SongSelectionMode::easy);
    if (_selectModeComponent) _selectModeComponent->SetActive(!IsTutorial(model.id()));
    // The click log lines begin with this name, so they tell which week was on show.
    GetSceneObject().SetName("Element | " + model.title());
}

void StorySongElement::SetCurSongSelectionMode(SongSelectionMode mode) {
    _curSongSelectionMode = mode;
    if (_curMode) _curMode->text = std::string(SongSelectionModeLabel(mode));
    ShowScores();
}

void StorySongElement::ShowScores() {
    GlobalDataManager* data = GlobalDataManager::Instance();
    // The rules' figure: the largest total stored under one of the week's songs (song id + "_" +
    // difficulty), which is the session's running total when that song last ended, whether in a
    // week or alone; so it is shown as a session total. Beside it the week's own best completed
    // total, kept when a week ends: the songs' stored totals cannot tell a week from a song alone.
    int high = 0;
    if (data) {
        const std::string suffix = "_" + std::string(SongSelectionModeName(_curSongSelectionMode));
        for (const std::string& id : _model.songList())
            high = std::max(high, data->GlobalData().SongGetScore(id + suffix));
    }
    if (_highScore) _highScore->text = std::to_string(high);
    const int best = data ? data->GlobalData().WeekGetBest(_model.id(), _curSongSelectionMode) : 0;
    if (_weekBest) _weekBest->text = best > 0 ? std::to_string(best) : std::string(kNoWeekPlayed);
}

void StorySongElement::OnPrevClicked() {
    Log::Info(GetSceneObject().Name() + " | OnPrevClicked");
    SetCurSongSelectionMode(PreviousSongSelectionMode(_curSongSelectionMode));
}

void StorySongElement::OnNextClicked() {
    Log::Info(GetSceneObject().Name() + " | OnNextClicked");
    SetCurSongSelectionMode(NextSongSelectionMode(_curSongSelectionMode));
}

}  // namespace bopper
