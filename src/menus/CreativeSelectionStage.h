// CreativeSelectionStage: the creative screen's choice of stage from the stage catalogue
// "StageData", shown by its name.
//
// Holds (set by the scene): the name label, the asset roots and the store the catalogue comes from.
// Publishes: the error "[CreativeSelectionStage] | Can't load resources path: StageData" when the
// catalogue cannot be read.
#pragma once

#include "menus/CreativeSelection.h"
#include "stage/StageModel.h"

namespace bopper {

class AssetStore;
class Resources;
class StageData;
class Text;

class CreativeSelectionStage : public CreativeSelection {
public:
    Text* _text = nullptr;
    const Resources* resources = nullptr;
    AssetStore* store = nullptr;

    // The stage shown; null when there is none to show.
    const StageModel* curStageModel() const;

protected:
    bool Load() override;
    std::size_t Count() const override;
    void Show(int index) override;

private:
    const StageData* _stageData = nullptr;
};

}  // namespace bopper
