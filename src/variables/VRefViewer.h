// VRefViewer: a scene component that only holds a list of assets, for inspecting references.
#pragma once

#include "engine/core/Component.h"
#include "variables/VAsset.h"

#include <vector>

namespace ember::va2 {

class VRefViewer : public bopper::Component {
public:
    std::vector<VAsset*> listRefs;
};

}  // namespace ember::va2
