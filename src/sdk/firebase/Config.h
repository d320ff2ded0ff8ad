// Config: one default remote parameter of the remote-config service's asset — its key, its value
// as text and the type the value is read as.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "sdk/firebase/ConfigValue.h"

#include <string>

namespace Corvane::QuorumSDK::Core {

struct Config {
    enum class ValueType { String = 0, Long = 1, Boolean = 2, Double = 3 };

    std::string Key;
    std::string Value;
    ValueType Type = ValueType::String;

    // Value read by Type: a 64-bit integer, a truth value or a floating number (0 or false when
    // the text does not read so), or the text itself.
    TypedValue GetValue() const;
    // The remote value read by Type; a type outside the four gives Value.
    TypedValue GetValue(const ConfigValue& remote) const;

    static const bopper::reflect::ClassInfo<Config>& Reflection();
};

}  // namespace Corvane::QuorumSDK::Core
