// The fields of a catalogue week, as the catalogue document names them.
#include "menus/StorySongModel.h"

namespace bopper {

const reflect::ClassInfo<StorySongModel>& StorySongModel::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<StorySongModel> info{
        Field("_id", &StorySongModel::_id),
        Field("_title", &StorySongModel::_title),
        Field("_songList", &StorySongModel::_songList),
        Field("_charIcon", &StorySongModel::_charIcon),
        Field("_backgroundColor", &StorySongModel::_backgroundColor),
        Field("_backgroundColorLayer2", &StorySongModel::_backgroundColorLayer2),
        Field("_songCardColor", &StorySongModel::_songCardColor),
    };
    return info;
}

}  // namespace bopper
