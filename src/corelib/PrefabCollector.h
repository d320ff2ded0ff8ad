// PrefabCollector: object templates by name. The resources own the loaded templates; the
// collector points at them.
#pragma once

#include "corelib/AssetCollectorT.h"
#include "engine/resources/ObjectTemplate.h"

namespace com::vellum {

class PrefabCollector : public AssetCollectorT<const bopper::ObjectTemplate*> {
public:
    using AssetCollectorT::AssetCollectorT;
    std::string_view TypeName() const override { return "PrefabCollector"; }
};

}  // namespace com::vellum
