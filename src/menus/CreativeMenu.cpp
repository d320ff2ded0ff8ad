// The creative screen's play button.
#include "menus/CreativeMenu.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/CreativeSelectionPlayer.h"
#include "menus/CreativeSelectionSong.h"
#include "menus/CreativeSelectionSongMode.h"
#include "menus/CreativeSelectionStage.h"
#include "menus/EntryScene.h"
#include "menus/FitOneLine.h"
#include "menus/GlobalDataManager.h"
#include "stage/ThemeModel.h"

#include <memory>

namespace bopper {

// A press of the play button gathers what the selectors currently show and checks it in a fixed
// order: characters, stage, song, then whether the song can be played. The first check that fails
// ends the press through Refuse, so one reason is shown at a time. When all pass, the choice
// becomes a shared, read-only theme handed to EntryScene, which starts the session. The message
// label is hidden again whenever the screen is enabled.
void CreativeMenu::Awake() {
    if (_btnPlay) _btnPlay->onClick.Add(Listener<&CreativeMenu::OnPlayClicked>());
}

void CreativeMenu::OnEnable() {
    if (_message) _message->GetSceneObject().SetActive(false);
}

// Logs before looking at the label, so a refusal is recorded even when the scene has none. The
// text is fitted to the label's width, or to 1000 when it has no RectTransform.
void CreativeMenu::Refuse(const std::string& why) {
    Log::Warning("[CreativeMenu] | OnPlayClicked | " + why);
    if (!_message) return;
    const auto* rect = _message->GetSceneObject().GetComponent<RectTransform>();
    _message->text = FitOneLine(why, rect ? rect->Size().x : 1000.0f, _message->fontSize);
    _message->GetSceneObject().SetActive(true);
}

void CreativeMenu::OnPlayClicked() {
    const CharacterModel* player1 =
        _creativeSelectionPlayer1 ? _creativeSelectionPlayer1->curCharacterModel() : nullptr;
    const CharacterModel* player2 =
        _creativeSelectionPlayer2 ? _creativeSelectionPlayer2->curCharacterModel() : nullptr;
    const StageModel* stage = _creativeSelectionStage ? _creativeSelectionStage->curStageModel() : nullptr;
    // An empty id covers both a missing selector and a selector with no entry. Past the empty
    // check below, the selector is therefore known to exist and is used without another null test.
    const std::string song = _creativeSelectionSong ? _creativeSelectionSong->curSongId() : std::string();
    if (!player1 || !player2) return Refuse("No character to choose: the match cannot be set up");
    if (!stage) return Refuse("No stage to choose: the match cannot be set up");
    if (song.empty()) return Refuse("No song to choose: there is nothing to play");
    if (GlobalDataManager* data = GlobalDataManager::Instance()) {
        const std::string& reason = data->SongUnavailableReason(song);
        if (!reason.empty()) return Refuse(_creativeSelectionSong->curSongTitle() + " cannot be played: " + reason);
    }
    EntryScene* entry = EntryScene::Instance();
    if (!entry) {
        Log::Error("[CreativeMenu] | OnPlayClicked | no entry scene: the match cannot be started");
        return;
    }
    // A missing difficulty selector does not refuse the press; the song is played at normal.
    const SongSelectionMode mode =
        _creativeSelectionSongMode ? _creativeSelectionSongMode->curSongSelectionMode() : SongSelectionMode::normal;
    auto theme = std::make_shared<const ThemeModel>(*player1, *player2, *stage);
    theme->Log();
    // Played under the song's id, as every session is: its chart and its score key.
    entry->ClickPlaySong(song, song, mode, ScreenType::Creative, std::move(theme));
}

}  // namespace bopper
