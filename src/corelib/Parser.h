// Parser: reads one slice of a text as a typed value (texts, flags, 32-bit integers and
// floating-point numbers), with a second reusable 1024-character buffer of its own.
#pragma once

#include "corelib/CachedString.h"
#include "corelib/NumberSyntax.h"
#include "corelib/TempString.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace com::vellum {

class Parser {
public:
    static TempString& tempString();
    // Whether text slices are interned through CachedString.
    static bool useCacheString;
    static std::set<std::type_index>& UnsupportedTypes();

    // Reads [st, ed) of `source` as T; false for an empty source, a slice that does not parse,
    // a range outside the text, or a type it does not read. Texts are the slice itself; a flag
    // is true for "true" or "1" and false for anything else (and always reads); integers take
    // white space and a sign, floating-point numbers also a decimal point and an exponent.
    template <class T>
    static bool TryParse(std::string_view source, int st, int ed, T& output) {
        if (source.empty()) return false;
        if (st < 0 || ed < st || static_cast<std::size_t>(ed) > source.size()) return false;
        const std::string_view slice = source.substr(static_cast<std::size_t>(st), static_cast<std::size_t>(ed - st));
        if constexpr (std::is_same_v<T, std::string>) {
            output = useCacheString ? CachedString::Substring(source, st, ed) : std::string(slice);
            return true;
        } else {
            output = T{};
            if constexpr (std::is_same_v<T, bool>) {
                output = slice == "true" || slice == "1";
                return true;
            } else if constexpr (std::is_same_v<T, std::int32_t>) {
                return NumberSyntax::TryParse(slice, NumberSyntax::Integer, output);
            } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
                return NumberSyntax::TryParse(slice, NumberSyntax::Float, output);
            } else {
                return false;
            }
        }
    }

    // Copies [st, ed) into `tempString`. A slice longer than 1023 characters, a negative one or
    // one outside the text throws std::out_of_range ("Invalid TempSlice length {length}").
    static void TempSlice(std::string_view source, int st, int ed);

    // Slice, then parse (the syntax of TryParse).
    static bool ReadInt(std::string_view source, int st, int ed, std::int32_t& result);
    static bool ReadFloat(std::string_view source, int st, int ed, float& result);
    static bool ReadDouble(std::string_view source, int st, int ed, double& result);
};

}  // namespace com::vellum
