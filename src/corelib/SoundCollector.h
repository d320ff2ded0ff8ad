// SoundCollector: audio clips by name, sharing the clips with whoever else plays them.
#pragma once

#include "corelib/AssetCollectorT.h"
#include "engine/audio/AudioClip.h"

#include <memory>

namespace com::vellum {

class SoundCollector : public AssetCollectorT<std::shared_ptr<bopper::AudioClip>> {
public:
    using AssetCollectorT::AssetCollectorT;
    std::string_view TypeName() const override { return "SoundCollector"; }
};

}  // namespace com::vellum
