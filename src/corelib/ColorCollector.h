// ColorCollector: named colours; a colour's id is its display text, its four components
// ("RGBA(1.000, 0.500, 0.000, 1.000)"), and a missing one reads as all components 0.
#pragma once

#include "corelib/CollectorT.h"
#include "engine/core/Color.h"

namespace com::vellum {

class ColorCollector : public CollectorT<bopper::Color> {
public:
    using CollectorT::CollectorT;
    std::string_view TypeName() const override { return "ColorCollector"; }
    std::optional<std::string> GetId(const bopper::Color& item) const override { return DisplayText(item); }
    static std::string DisplayText(const bopper::Color& color);
};

}  // namespace com::vellum
