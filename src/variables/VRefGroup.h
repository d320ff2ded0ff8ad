// VRefGroup: a group of references shared through one asset — a parent's transform, a child's
// transform, a script component and an animator. Each reads as none once its object is destroyed;
// none of them is written to or read from JSON (the scene sets them up).
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "engine/render/Animator.h"
#include "variables/VRefT.h"

struct VRefGroup {
    ember::va2::ObjectLink<bopper::Transform> pTransform;
    ember::va2::ObjectLink<bopper::Transform> cTransform;
    ember::va2::ObjectLink<bopper::Component> cMono;
    ember::va2::ObjectLink<bopper::Animator> animator;

    static const bopper::reflect::ClassInfo<VRefGroup>& Reflection();
};
