// ThemeModel: a creative-mode choice — the player's character, the opponent and the stage —
// carried by the session to the match, where the stage set-up builds the scene from it.
#pragma once

#include "stage/CharacterModel.h"
#include "stage/StageModel.h"

namespace bopper {

class ThemeModel {
public:
    ThemeModel(CharacterModel player1CharModel, CharacterModel player2CharModel, StageModel stageModel)
        : _player1CharModel(std::move(player1CharModel)),
          _player2CharModel(std::move(player2CharModel)),
          _stageModel(std::move(stageModel)) {}

    const CharacterModel& player1CharModel() const { return _player1CharModel; }
    const CharacterModel& player2CharModel() const { return _player2CharModel; }
    const StageModel& stageModel() const { return _stageModel; }

    // "[ThemeModel] | player1CharModel: <path> | player2CharModel: <path> | stageModel: <path>"
    void Log() const;

private:
    CharacterModel _player1CharModel;
    CharacterModel _player2CharModel;
    StageModel _stageModel;
};

}  // namespace bopper
