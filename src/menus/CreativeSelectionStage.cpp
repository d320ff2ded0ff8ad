// Choosing the stage in creative mode.
#include "menus/CreativeSelectionStage.h"

#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "stage/StageData.h"

namespace bopper {

// Makes the stage catalogue pageable by stage name. Load needs both the asset roots and the store
// set beforehand; without either it fails like an unreadable catalogue, and the base class then
// disables paging and shows nothing.
bool CreativeSelectionStage::Load() {
    StageData* data = resources && store ? StageData::Load(*resources, *store) : nullptr;
    if (!data || !data->IsLoaded()) {
        Log::Error("[CreativeSelectionStage] | Can't load resources path: " + std::string(StageData::kResourcePath));
        return false;
    }
    _stageData = data;
    return true;
}

std::size_t CreativeSelectionStage::Count() const { return _stageData ? _stageData->stageModels().size() : 0; }

// Null unless an entry exists, since the index is 0 even for an empty list.
const StageModel* CreativeSelectionStage::curStageModel() const {
    if (!HasEntry()) return nullptr;
    return &_stageData->stageModels()[static_cast<std::size_t>(curIndex())];
}

void CreativeSelectionStage::Show(int index) {
    if (!_text) return;
    _text->text = index >= 0 && _stageData ? _stageData->stageModels()[static_cast<std::size_t>(index)].stageName()
                                           : std::string();
}

}  // namespace bopper
