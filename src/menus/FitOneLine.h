// FitOneLine: shortens a text to what one line of a label can show, ending it with "…", so a
// reason or a name from outside never wraps out of its box. The width is estimated from the font
// size (the menus' font is about 0.62 of its size wide per character, wider ones included).
#pragma once

#include <string>
#include <string_view>

namespace bopper {

// The whole text when it fits `boxWidth` canvas units at `fontSize`; else its start (cut between
// UTF-8 characters) and "…". Line breaks become spaces.
std::string FitOneLine(std::string_view text, float boxWidth, int fontSize);

}  // namespace bopper
