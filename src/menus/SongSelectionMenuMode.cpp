// The difficulty dialog: three answers bound anew at every opening.
#include "menus/SongSelectionMenuMode.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

#include <utility>

namespace bopper {

void SongSelectionMenuMode::Open(const SongSelectionModel& model, ModeSelected onModeSelected) {
    _model = model;
    _onModeSelected = std::move(onModeSelected);
    GetSceneObject().SetActive(true);
    const std::pair<Button*, SongSelectionMode> answers[] = {
        {_btnEasy, SongSelectionMode::easy}, {_btnNormal, SongSelectionMode::normal}, {_btnHard, SongSelectionMode::hard}};
    for (const auto& [button, mode] : answers) {
        if (!button) continue;
        button->onClick.Clear();
        // Each answer is its own listener: the dialog and the difficulty name it.
        button->onClick.Add(Delegate<void()>::FromCallable(this, button, [this, mode = mode] {
            if (_onModeSelected) _onModeSelected(_model, mode);
        }, Token()));
    }
}

void SongSelectionMenuMode::Close() {
    for (Button* button : {_btnEasy, _btnNormal, _btnHard})
        if (button) button->onClick.Clear();
    GetSceneObject().SetActive(false);
    if (onClose) onClose();
}

}  // namespace bopper
