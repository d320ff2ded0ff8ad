// The fields of a free-play entry, as the catalogue document names them.
#include "menus/FreePlaySongModel.h"

namespace bopper {

const reflect::ClassInfo<FreePlaySongModel>& FreePlaySongModel::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<FreePlaySongModel> info{
        Field("_id", &FreePlaySongModel::_id),
        Field("_title", &FreePlaySongModel::_title),
        Field("_charIcon", &FreePlaySongModel::_charIcon),
        Field("_savedScore", &FreePlaySongModel::_savedScore),
    };
    return info;
}

}  // namespace bopper
