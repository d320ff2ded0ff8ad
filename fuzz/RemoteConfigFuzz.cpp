// Fuzz target: the remote-configuration document, as stored by a fetch, read at start-up and
// parsed into the game's configuration model, then the song and week lists built from the
// built-in catalogues as the document shapes them.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "menus/FirebaseConfigManager.h"
#include "menus/GlobalDataManager.h"
#include "services/FirebaseManager.h"

namespace bopper::fuzz {

int FuzzRemoteConfig(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    Engine engine;
    SceneObject& services = engine.GetSceneManager().CreateObject("Services");
    auto& firebase = services.AddComponent<FirebaseManager>();
    firebase.defaultsConfig = std::string(TextOf(data, size));
    const FirebaseConfigManager config = firebase.ParseConfig<FirebaseConfigManager>();
    // The model written out reads back as itself.
    const nlohmann::json written = reflect::ToJson(config);
    BOPPER_FUZZ_CHECK(reflect::ToJson(reflect::FromJson<FirebaseConfigManager>(written)) == written);

    static const Resources builtIn = [] {
        Resources r;
        r.AddRoot(BOPPER_ASSETS_DIR);
        return r;
    }();
    auto& lists = services.AddComponent<GlobalDataManager>();
    lists.resources = &builtIn;
    lists.SetFirebaseConfig();
    // Whatever the document says, the menus have songs and weeks (the whole catalogue when it
    // names none that is known), and a listed week has songs to play.
    BOPPER_FUZZ_CHECK(!lists.SongSelectionDataList().empty() && !lists.StoryModeDataList().empty());
    for (const StorySongModel& week : lists.StoryModeDataList()) BOPPER_FUZZ_CHECK(!week.songList().empty());
    return 0;
}

}  // namespace bopper::fuzz
