// JSON field table of a remote song row.
#include "menus/SongMode.h"

namespace bopper {

const reflect::ClassInfo<SongMode>& SongMode::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<SongMode> info{
        Field("Id", &SongMode::Id),
        Field("Title", &SongMode::Title),
        Field("IsUnlock", &SongMode::IsUnlock),
    };
    return info;
}

}  // namespace bopper
