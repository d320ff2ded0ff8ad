// VRefGroupAsset: a class asset holding a VRefGroup. Its four references are mirrored by child
// reference assets named after the fields (VRef_Transform for the two transforms, VRef_Behaviour,
// VRef_Animator), so a listener of one child hears whenever that reference changes, and setting a
// child writes the reference into the group and reports the group.
#pragma once

#include "variables/VClassAssetT.h"
#include "variables/VRefGroup.h"

class VRefGroupAsset : public ember::va2::VClassAssetT<VRefGroup> {
public:
    std::string_view TypeName() const override { return "VRefGroupAsset"; }
};
