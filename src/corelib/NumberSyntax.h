// NumberSyntax: reads numbers from table cells in one fixed, culture-independent format
// (decimal point ".", thousands separator ","), with the parts a style allows, straight from
// the characters: no text is made and nothing is allocated.
#pragma once

#include <cstdint>
#include <string_view>

namespace com::vellum {

class NumberSyntax {
public:
    // The parts a number may have (bits of a style).
    static constexpr int AllowLeadingWhite = 1;
    static constexpr int AllowTrailingWhite = 2;
    static constexpr int AllowLeadingSign = 4;
    static constexpr int AllowDecimalPoint = 32;
    static constexpr int AllowThousands = 64;
    static constexpr int AllowExponent = 128;
    // White space and a sign.
    static constexpr int Integer = AllowLeadingWhite | AllowTrailingWhite | AllowLeadingSign;
    // White space, a sign, a decimal point and an exponent.
    static constexpr int Float = Integer | AllowDecimalPoint | AllowExponent;
    // Float with thousands separators: the table cells' syntax (231).
    static constexpr int Any = Float | AllowThousands;

    // True and the value when the whole text is one number of the style that the type holds
    // exactly. Integers take a decimal point or an exponent only when the value is whole
    // ("12.0", "1e3"); a value beyond the type's range does not parse. Thousands separators
    // may follow any digit before the decimal point ("1,000", "1,0,0").
    static bool TryParse(std::string_view text, int style, std::int32_t& out);
    static bool TryParse(std::string_view text, int style, std::uint32_t& out);
    static bool TryParse(std::string_view text, int style, std::int64_t& out);
    static bool TryParse(std::string_view text, int style, std::uint64_t& out);
    // Rounded to the nearest value of the type; a value too small for it reads as zero, one too
    // large for it does not parse.
    static bool TryParse(std::string_view text, int style, float& out);
    static bool TryParse(std::string_view text, int style, double& out);
};

}  // namespace com::vellum
