// ConfigValue: one remote-configuration parameter's value as the back end keeps it — its text —
// read as text, a 64-bit integer, a truth value or a floating number (0 or false when the text
// does not read so), and where it came from. TypedValue is a value given with its type (the
// defaults), and its text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace Corvane::QuorumSDK::Core {

enum class ValueSource { StaticValue = 0, RemoteValue = 1, DefaultValue = 2 };

using TypedValue = std::variant<std::string, std::int64_t, bool, double>;

struct ConfigValue {
    std::string StringValue;
    ValueSource Source = ValueSource::StaticValue;

    std::int64_t LongValue() const { return ParseLong(StringValue); }
    bool BooleanValue() const { return ParseBoolean(StringValue); }
    double DoubleValue() const { return ParseDouble(StringValue); }

    // The whole text (blanks around it aside) as a decimal 64-bit integer; else 0.
    static std::int64_t ParseLong(std::string_view text);
    // "true" or "false" in any letter case (blanks around it aside); anything else is false.
    static bool ParseBoolean(std::string_view text);
    // The whole text as a finite floating number; else 0.
    static double ParseDouble(std::string_view text);
    // The text a typed value is kept as: the string itself, decimal digits, "true"/"false", the
    // shortest text that reads back as the same double.
    static std::string TextOf(const TypedValue& value);
};

}  // namespace Corvane::QuorumSDK::Core
