// Fuzz target: an object template read from a user content folder (which comes before the
// built-in assets) and instantiated into a scene through the game's own component registry,
// with the match's shared assets to resolve asset fields against.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "corelib/PrefabLoader.h"
#include "corelib/PrefabModule.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "match/LaneComponents.h"
#include "scenes/MatchAssets.h"
#include "stage/CharacterComponents.h"
#include "stage/FrameAnimationComponents.h"
#include "stage/MatchPresentationComponents.h"

namespace bopper::fuzz {
namespace {

struct TemplateWorld {
    std::filesystem::path root = ScratchFolder() / "templates";
    Resources resources;
    AssetStore store;

    TemplateWorld() {
        std::filesystem::create_directories(root / "Fuzz");
        resources.AddRoot(root);
        resources.AddRoot(BOPPER_ASSETS_DIR);
        CreateMatchAssets(store);
        RegisterLaneComponents();
        RegisterFrameAnimationComponents();
        RegisterCharacterComponents();
        RegisterMatchPresentationComponents();
        com::vellum::PrefabModule::RegisterType();
        com::vellum::PrefabLoader::RegisterType();
    }
};

}  // namespace

int FuzzTemplates(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    static TemplateWorld world;  // made once: the registry and the shared assets outlive every engine
    if (!WriteFile(world.root / "Fuzz" / "Template.json", TextOf(data, size))) return 0;

    Templates templates(world.resources);
    const ObjectTemplate* parsed = templates.Load("Fuzz/Template");
    if (!parsed) return 0;
    BOPPER_FUZZ_CHECK(parsed->ObjectCount() >= 1);

    Engine engine;
    SceneObject* instance = templates.Instantiate(*parsed, engine.GetSceneManager(), nullptr, world.store);
    if (instance) BOPPER_FUZZ_CHECK(instance->Name() == parsed->Name());
    return 0;
}

}  // namespace bopper::fuzz
