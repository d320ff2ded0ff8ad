// PrefabModuleScript: which logic class a prefab module attaches, and whether it is attached when
// the module is made, gets its fields filled from the module's element slots and is initialised.
#pragma once

#include "corelib/SerializableType.h"

namespace com::vellum {

class IPrefabModuleLogic;
class PrefabModule;

class PrefabModuleScript {
public:
    bool autoAttach = false;
    bool autoRef = false;
    bool autoInit = false;
    SerializableType classType;

    // Adds a component of the logic class to the module's object, fills its fields (`autoRef`)
    // and initialises it (`autoInit`). Nothing for a class that is not registered, or one that is
    // not a prefab module logic (the component is removed again); both are logged.
    IPrefabModuleLogic* AttachLogic(PrefabModule& module);
};

}  // namespace com::vellum
