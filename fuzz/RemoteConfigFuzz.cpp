// Fuzz target: the remote-configuration document, as stored by a fetch, read at start-up and
// parsed into the game's configuration model.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "menus/FirebaseConfigManager.h"
#include "services/FirebaseManager.h"

namespace bopper::fuzz {

int FuzzRemoteConfig(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    Engine engine;
    auto& firebase = engine.GetSceneManager().CreateObject("Services").AddComponent<FirebaseManager>();
    firebase.defaultsConfig = std::string(TextOf(data, size));
    const FirebaseConfigManager config = firebase.ParseConfig<FirebaseConfigManager>();
    // The model written out reads back as itself.
    const nlohmann::json written = reflect::ToJson(config);
    BOPPER_FUZZ_CHECK(reflect::ToJson(reflect::FromJson<FirebaseConfigManager>(written)) == written);
    return 0;
}

}  // namespace bopper::fuzz
