// HtmlColor: reads a colour written the way web pages write one: #RGB, #RGBA, #RRGGBB,
// #RRGGBBAA (hex digits in either case) or one of the common colour names.
#pragma once

#include "engine/core/Color.h"

#include <optional>
#include <string_view>

namespace bopper {

// The colour, components 0 to 1 (alpha 1 when the text gives none); nothing when the text is
// neither a hex form nor a known name. Names are matched in any case: black, blue, brown,
// cyan, darkblue, fuchsia, gray, green, grey, lightblue, lime, magenta, maroon, navy, olive,
// orange, purple, red, silver, teal, white, yellow, aqua, clear.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace bopper
