// The fields of a catalogue stage, as the catalogue document names them.
#include "stage/StageModel.h"

namespace bopper {

const reflect::ClassInfo<StageModel>& StageModel::Reflection() {
    static const reflect::ClassInfo<StageModel> info{
        reflect::Field("_stageName", &StageModel::_stageName),
        reflect::Field("_resourceFolder", &StageModel::_resourceFolder),
        reflect::Field("_prefabName", &StageModel::_prefabName),
    };
    return info;
}

}  // namespace bopper
