// PrefabLoader: a scene component that makes the prefab module `id` under its own object when it
// starts. The scene code gives it the template loader and the shared assets.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace bopper {
class AssetStore;
class Templates;
}  // namespace bopper

namespace com::vellum {

class PrefabModule;

class PrefabLoader : public bopper::Component {
public:
    std::string id;
    // Set by the scene code; without them nothing is made (an error in the log).
    bopper::Templates* templates = nullptr;
    bopper::AssetStore* assets = nullptr;
    // The module made at start; nullptr when none could be made.
    PrefabModule* view = nullptr;

    static void RegisterType();

protected:
    void Start() override;
};

}  // namespace com::vellum
