// The display text of a colour, which is its id in a colour collector.
#include "corelib/ColorCollector.h"

#include <cstdio>

namespace com::vellum {

std::string ColorCollector::DisplayText(const bopper::Color& color) {
    char out[96];
    std::snprintf(out, sizeof out, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(color.r), static_cast<double>(color.g),
                  static_cast<double>(color.b), static_cast<double>(color.a));
    return out;
}

}  // namespace com::vellum
