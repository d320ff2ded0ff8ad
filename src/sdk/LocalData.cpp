// LocalData: its field table.
#include "sdk/LocalData.h"

namespace bopper::sdk {

const reflect::ClassInfo<LocalData>& LocalData::Reflection() {
    static const reflect::ClassInfo<LocalData> info{reflect::Field("fbName", &LocalData::fbName)};
    return info;
}

}  // namespace bopper::sdk
