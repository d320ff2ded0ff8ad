// SoundCollector: audio clips by name, sharing the clips with whoever else plays them, and a random
// pick among them.
#pragma once

#include "corelib/AssetCollectorT.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

#include <memory>
#include <random>

namespace com::vellum {

class SoundCollector : public AssetCollectorT<std::shared_ptr<bopper::AudioClip>> {
public:
    using AssetCollectorT::AssetCollectorT;
    std::string_view TypeName() const override { return "SoundCollector"; }

    // One clip of the list, uniformly; an empty list is warned and gives nothing.
    std::shared_ptr<bopper::AudioClip> GetRandom() {
        if (list.empty()) {
            bopper::Log::Warning("Sound Collector null");
            return nullptr;
        }
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(random)];
    }

    // The draws; reseed it to repeat a run.
    std::mt19937 random{std::random_device{}()};
};

}  // namespace com::vellum
