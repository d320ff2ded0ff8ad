// The mirrored-field map and the guarded trigger.
#include "variables/VUtils.h"

#include "engine/log/Log.h"
#include "variables/VEvent.h"

#include <exception>

namespace ember::va2 {

const std::map<bopper::reflect::FieldType, std::string>& VUtils::TypeAssetTMap() {
    using bopper::reflect::FieldType;
    static const std::map<FieldType, std::string> map{
        {FieldType::Bool, "BoolAsset"},     {FieldType::Float, "FloatAsset"},   {FieldType::Double, "DoubleAsset"},
        {FieldType::Int, "IntAsset"},       {FieldType::String, "StringAsset"},
    };
    return map;
}

void VUtils::SafeTrigger(VEvent* evt) {
    if (!evt) return;
    try {
        evt->Trigger();
    } catch (const std::exception& e) {
        bopper::Log::Warning(std::string("Exception: ") + e.what());
    } catch (...) {
        bopper::Log::Warning("Exception: unknown failure");
    }
}

}  // namespace ember::va2
