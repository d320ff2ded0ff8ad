// BPMInfoAsset: the match's current tempo, shared by everything that needs the beat.
#pragma once

#include "match/BPMInfo.h"
#include "variables/VClassAssetT.h"

namespace bopper {

class BPMInfoAsset : public ember::va2::VClassAssetT<BPMInfo> {
public:
    std::string_view TypeName() const override { return "BPMInfoAsset"; }
};

}  // namespace bopper
