// LocalData: its field table.
#include "sdk/LocalData.h"

namespace Corvane::QuorumSDK::Core {

// One static table, built on the first call, ties the key "fbName" to the record's only field.
const bopper::reflect::ClassInfo<LocalData>& LocalData::Reflection() {
    static const bopper::reflect::ClassInfo<LocalData> info{bopper::reflect::Field("fbName", &LocalData::fbName)};
    return info;
}

}  // namespace Corvane::QuorumSDK::Core
