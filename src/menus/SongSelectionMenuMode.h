// SongSelectionMenuMode: a dialog that asks for a song's difficulty with one button each for
// easy, normal and hard. Open shows it for a song and binds the three buttons to the answer;
// Close lets go of them, hides it and tells `onClose`. The song list picks difficulties on its
// cards: nothing in the screen's own flow opens this dialog, and its score labels stay unfilled.
//
// Holds (set by the scene): the three buttons and their score labels (which may be absent).
#pragma once

#include "engine/core/Component.h"
#include "menus/SongSelectionMode.h"
#include "menus/SongSelectionModel.h"

#include <functional>

namespace bopper {

class Button;
class Text;

class SongSelectionMenuMode : public Component {
public:
    using ModeSelected = std::function<void(const SongSelectionModel&, SongSelectionMode)>;

    Button* _btnEasy = nullptr;
    Button* _btnNormal = nullptr;
    Button* _btnHard = nullptr;
    Text* _txtScoreEasy = nullptr;
    Text* _txtScoreNormal = nullptr;
    Text* _txtScoreHard = nullptr;
    std::function<void()> onClose;

    // Shows the dialog; every listener of the three buttons is replaced by the answer for `model`.
    void Open(const SongSelectionModel& model, ModeSelected onModeSelected);
    // Clears the buttons' listeners, hides the dialog, then calls onClose when set.
    void Close();

private:
    SongSelectionModel _model;
    ModeSelected _onModeSelected;
};

}  // namespace bopper
