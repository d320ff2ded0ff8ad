// Making a prefab module at start.
#include "corelib/PrefabLoader.h"

#include "corelib/PrefabModule.h"
#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"

namespace com::vellum {

// Start makes the module `id` as a child of this object through PrefabModule::Load and keeps the
// result in `view`, so the scene code must set `templates` and `assets` before it runs, or it only
// logs an error.
void PrefabLoader::Start() {
    if (!templates || !assets) {
        bopper::Log::Error("PrefabLoader:: " + GetSceneObject().Name() +
                           " has no template loader or asset store; cannot make '" + id + "'");
        return;
    }
    view = PrefabModule::Load(id, &GetSceneObject(), PrefabModule::Source{*templates, GetSceneManager(), *assets});
}

void PrefabLoader::RegisterType() {
    bopper::reflect::ComponentFactory::Register<PrefabLoader>("PrefabLoader", {
        bopper::reflect::Field("id", &PrefabLoader::id),
    });
}

}  // namespace com::vellum
