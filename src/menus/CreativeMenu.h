// CreativeMenu: the creative screen — the player's character, the opponent, the stage, the song
// and the difficulty, each with its own selector, and the play button, which starts a one-song
// creative session carrying the choice as a ThemeModel and loads the scene "Creative". Any listed
// song plays, locked or not; a song that cannot be played (its chart or music missing or
// broken) is refused with the reason on the screen, and so is a choice with nothing to choose.
//
// Holds (set by the scene): the five selectors, the play button, the message label.
// Publishes: the play command EntryScene::ClickPlaySong(song id, song id, difficulty, Creative,
// the ThemeModel); the log line "[ThemeModel] | ..." of the choice.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace bopper {

class Button;
class CreativeSelectionPlayer;
class CreativeSelectionSong;
class CreativeSelectionSongMode;
class CreativeSelectionStage;
class Text;

class CreativeMenu : public Component {
public:
    CreativeSelectionSong* _creativeSelectionSong = nullptr;
    CreativeSelectionSongMode* _creativeSelectionSongMode = nullptr;
    CreativeSelectionPlayer* _creativeSelectionPlayer1 = nullptr;
    CreativeSelectionPlayer* _creativeSelectionPlayer2 = nullptr;
    CreativeSelectionStage* _creativeSelectionStage = nullptr;
    Button* _btnPlay = nullptr;
    // Says why a play press was refused; may be absent.
    Text* _message = nullptr;

    void OnPlayClicked();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Refuse(const std::string& why);
};

}  // namespace bopper
