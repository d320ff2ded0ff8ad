// Writing a creative-mode choice to the log.
#include "stage/ThemeModel.h"

#include "engine/log/Log.h"

namespace bopper {

void ThemeModel::Log() const {
    bopper::Log::Info("[ThemeModel] | player1CharModel: " + _player1CharModel.getPath() +
                      " | player2CharModel: " + _player2CharModel.getPath() + " | stageModel: " + _stageModel.getPath());
}

}  // namespace bopper
