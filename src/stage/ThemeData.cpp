// The fields of a theme record.
#include "stage/ThemeData.h"

namespace bopper {

const reflect::ClassInfo<ThemeData>& ThemeData::Reflection() {
    static const reflect::ClassInfo<ThemeData> info{reflect::Field("stage", &ThemeData::stage)};
    return info;
}

}  // namespace bopper
