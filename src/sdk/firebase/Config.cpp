// Config: reading a default by its type.
#include "sdk/firebase/Config.h"

namespace Corvane::QuorumSDK::Core {

// Turns a parameter's text into a value whose variant alternative follows Type, either from the
// default held here or from a remote value. Both overloads rest on ConfigValue's parsers, so the
// same text reads alike from either source: "12" with Long gives the integer 12, and "abc" gives
// 0.
TypedValue Config::GetValue() const {
    switch (Type) {
        case ValueType::Long: return ConfigValue::ParseLong(Value);
        case ValueType::Boolean: return ConfigValue::ParseBoolean(Value);
        case ValueType::Double: return ConfigValue::ParseDouble(Value);
        case ValueType::String: break;
    }
    return Value;
}

TypedValue Config::GetValue(const ConfigValue& remote) const {
    switch (Type) {
        case ValueType::String: return remote.StringValue;
        case ValueType::Long: return remote.LongValue();
        case ValueType::Boolean: return remote.BooleanValue();
        case ValueType::Double: return remote.DoubleValue();
    }
    // Reached only when Type holds a number outside the enumeration; the default's text is then
    // returned unparsed.
    return Value;
}

const bopper::reflect::ClassInfo<Config>& Config::Reflection() {
    static const bopper::reflect::ClassInfo<Config> info{
        bopper::reflect::Field("Key", &Config::Key),
        bopper::reflect::Field("Value", &Config::Value),
        bopper::reflect::Field("Type", &Config::Type),
    };
    return info;
}

}  // namespace Corvane::QuorumSDK::Core
