// TextureCollector: textures by their display text, the name followed by the kind in parentheses
// ("stage_back (Texture)"). The asset store owns the textures; the collector points at them.
#pragma once

#include "corelib/CollectorT.h"
#include "engine/render/Texture.h"

namespace com::vellum {

class TextureCollector : public CollectorT<const bopper::Texture*> {
public:
    using CollectorT::CollectorT;
    std::string_view TypeName() const override { return "TextureCollector"; }
    std::optional<std::string> GetId(const bopper::Texture* const& item) const override {
        if (!item) return std::nullopt;
        return item->ToString();
    }
};

}  // namespace com::vellum
