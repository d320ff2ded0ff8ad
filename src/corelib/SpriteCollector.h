// SpriteCollector: sprites by name. The asset store owns the sprites; the collector points at them.
#pragma once

#include "corelib/AssetCollectorT.h"
#include "engine/render/Sprite.h"

namespace com::vellum {

class SpriteCollector : public AssetCollectorT<const bopper::Sprite*> {
public:
    using AssetCollectorT::AssetCollectorT;
    std::string_view TypeName() const override { return "SpriteCollector"; }
};

}  // namespace com::vellum
