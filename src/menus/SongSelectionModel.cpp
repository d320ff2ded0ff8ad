// The fields of a catalogue song, as the catalogue document names them.
#include "menus/SongSelectionModel.h"

namespace bopper {

// Pairs each catalogue member name with the field it belongs to. The strings must match the
// document's keys exactly, so renaming a C++ field is harmless as long as its string stays.
const reflect::ClassInfo<SongSelectionModel>& SongSelectionModel::Reflection() {
    using reflect::Field;
    // Built once, at the first call; every caller gets a reference to this same table.
    static const reflect::ClassInfo<SongSelectionModel> info{
        Field("_id", &SongSelectionModel::_id),
        Field("_title", &SongSelectionModel::_title),
        Field("_week", &SongSelectionModel::_week),
        Field("_charIcon", &SongSelectionModel::_charIcon),
        Field("_isUnlocked", &SongSelectionModel::_isUnlocked),
        Field("_backgroundColor", &SongSelectionModel::_backgroundColor),
        Field("_backgroundColorLayer2", &SongSelectionModel::_backgroundColorLayer2),
        Field("_songCardColor", &SongSelectionModel::_songCardColor),
    };
    return info;
}

}  // namespace bopper
