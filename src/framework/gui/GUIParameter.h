// GUIParameter: what a caller hands a screen when it shows or hides it; empty for none. Screens
// read the kind they expect with std::any_cast and ignore any other.
#pragma once

#include <any>

namespace GFramework::GUI {

using GUIParameter = std::any;

}  // namespace GFramework::GUI
