// ScreenTypeGroupMap: one row of the entry scene's screen table — a screen and the scene objects
// it is made of. One object may belong to several screens.
#pragma once

#include "menus/ScreenType.h"

#include <vector>

namespace bopper {

class SceneObject;

struct ScreenTypeGroupMap {
    bopper::ScreenType ScreenType = bopper::ScreenType::Loading;
    // Not owned; objects of the scene.
    std::vector<SceneObject*> GroupObjects;
};

}  // namespace bopper
