// CloneScript: an authoring aid left on a screen template: the name and folder to give a copy of
// the screen's script. Nothing reads it while the game runs.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace GFramework::GUI {

class CloneScript : public bopper::Component {
public:
    std::string newName;
    std::string newPath = "Scripts/GUI";
};

}  // namespace GFramework::GUI
