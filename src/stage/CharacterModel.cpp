// The fields of a catalogue character, as the catalogue document names them.
#include "stage/CharacterModel.h"

namespace bopper {

const reflect::ClassInfo<CharacterModel>& CharacterModel::Reflection() {
    static const reflect::ClassInfo<CharacterModel> info{
        reflect::Field("_avatar", &CharacterModel::_avatar),
        reflect::Field("_resourceFolder", &CharacterModel::_resourceFolder),
        reflect::Field("_prefabName", &CharacterModel::_prefabName),
    };
    return info;
}

}  // namespace bopper
