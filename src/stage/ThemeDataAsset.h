// ThemeDataAsset: a class asset holding a ThemeData; no behaviour of its own.
#pragma once

#include "stage/ThemeData.h"
#include "variables/VClassAssetT.h"

namespace bopper {

class ThemeDataAsset : public ember::va2::VClassAssetT<ThemeData> {
public:
    std::string_view TypeName() const override { return "ThemeDataAsset"; }
};

}  // namespace bopper
