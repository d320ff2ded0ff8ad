// The field table of VRefGroup: four references, each mirrored by a reference child asset.
#include "variables/VRefGroup.h"

const bopper::reflect::ClassInfo<VRefGroup>& VRefGroup::Reflection() {
    using bopper::reflect::Field;
    static const bopper::reflect::ClassInfo<VRefGroup> info{
        Field("pTransform", &VRefGroup::pTransform),
        Field("cTransform", &VRefGroup::cTransform),
        Field("cMono", &VRefGroup::cMono),
        Field("animator", &VRefGroup::animator),
    };
    return info;
}
