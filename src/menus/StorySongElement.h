// StorySongElement: the week panel of the story screen — the week's title, the opponent's
// picture, one row per song with its lock mark, the difficulty selector (hidden for the tutorial
// week), the largest session total stored for one of its songs (song id + "_" + difficulty) and
// the week's best completed total at the chosen difficulty (GlobalData::WeekGetBest under the
// week's id; kNoWeekPlayed before the week was ever completed there).
// The rows are made from the row template as a longer week needs them and reused for every week;
// rows beyond the week's songs are hidden, never removed.
//
// Holds (set by the scene): the labels, the avatar image, the rows' holder and template, the
// difficulty selector with its label and buttons, the picture store, and the height the rows
// share (a long week's rows are made lower so that they all fit the holder).
// Reads: the song list and the stored progress (unlocks, week totals) of the GlobalDataManager; the song check (a song
// that cannot be played shows why on its row and makes the week unplayable).
// Publishes: the log lines "<object name> | OnPrevClicked" / " | OnNextClicked".
#pragma once

#include "engine/core/Component.h"
#include "menus/SongSelectionMode.h"
#include "menus/StorySongModel.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace bopper {

class AssetStore;
class Button;
class Image;
class SceneObject;
class StorySongTrack;
class Text;

class StorySongElement : public Component {
public:
    Text* _title = nullptr;
    // The largest session total stored for one of the week's songs.
    Text* _highScore = nullptr;
    // The week's best completed total; may be absent.
    Text* _weekBest = nullptr;
    Image* _avatar = nullptr;
    SceneObject* _trackListHolder = nullptr;
    // Makes one row under the holder (the row template).
    std::function<StorySongTrack*(SceneObject& holder)> _trackListPrefab;
    SceneObject* _selectModeComponent = nullptr;
    Text* _curMode = nullptr;
    Button* _btnPrev = nullptr;
    Button* _btnNext = nullptr;
    const AssetStore* store = nullptr;
    // The holder's height the rows share, and the tallest a row may be.
    float rowsHeight = 360.0f;
    float rowHeight = 72.0f;

    static constexpr std::array<SongSelectionMode, 3> _allMode{SongSelectionMode::easy, SongSelectionMode::normal,
                                                               SongSelectionMode::hard};

    // The week's figure before the week was ever completed at the difficulty shown.
    static constexpr const char* kNoWeekPlayed = "None yet";

    void InjectData(const StorySongModel& model);

    const StorySongModel& model() const { return _model; }
    bool isUnlockedAll() const { return _isUnlockedAll; }
    // Every song of the week can be played (none is unavailable); locks aside.
    bool isPlayable() const { return _isPlayable; }
    SongSelectionMode curSongSelectionMode() const { return _curSongSelectionMode; }
    void SetCurSongSelectionMode(SongSelectionMode mode);
    const std::vector<StorySongTrack*>& trackList() const { return _trackList; }

    void OnPrevClicked();
    void OnNextClicked();

protected:
    void Awake() override;

private:
    void ShowScores();

    std::vector<StorySongTrack*> _trackList;
    StorySongModel _model;
    SongSelectionMode _curSongSelectionMode = SongSelectionMode::easy;
    bool _isUnlockedAll = false;
    bool _isPlayable = false;
    bool _bound = false;
};

}  // namespace bopper
