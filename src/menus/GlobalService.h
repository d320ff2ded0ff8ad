// GlobalService: brings the game up once per process, a scene-persistent single instance that
// runs by itself when its object starts: it switches the logs, shows the loading screen, starts
// the remote configuration and analytics (FirebaseManager) and the advertisements (AdsService),
// waits for the analytics back end and then for the remote configuration, builds the song and
// week lists from the document (GlobalDataManager::SetFirebaseConfig), sets the analytics user,
// loads the stored progress and asks the entry scene for its first screen.
//
// Both waits are bounded by kWaitSeconds of real time (the frame loop's real clock; the virtual
// one headless). The wait for the analytics ends early when their check is over and they are not
// available: the run goes on with the stored or built-in document, with a warning. The wait for
// the remote configuration ends when the fetched values are active, when the fetch is over
// without them (nothing more will come in this run), or at once when the network cannot be
// reached — which it can whenever the configuration's address ("remoteConfig.url") is a loopback
// one. A fetch that ends later is stored for the next start.
//
// Holds: EnableLog (set by the author); the screen to open in place of the first one (a
// screenshot of it), none for the first screen.
// Publishes: the log lines "GlobalService::Init", "ICheckFirebaseReady",
// "ICheckFirebaseConfigTimeout", "Firebase:ParseConfigh: timeout: <True|False> :offline:
// <True|False>", "LoadData", "ShowFirstScreen"; a light haptic pulse when vibration is on.
#pragma once

#include "engine/routine/Routine.h"
#include "framework/SingletonMono.h"
#include "menus/ScreenType.h"

#include <optional>
#include <string_view>

namespace bopper {

class GlobalService : public GFramework::Utils::SingletonMono<GlobalService> {
public:
    static constexpr double kWaitSeconds = 10.0;
    // The stored keys of the analytics user's two ids.
    static constexpr std::string_view kInstallIdKey = "analytics.installId";
    static constexpr std::string_view kAttributionIdKey = "analytics.attributionId";

    bool EnableLog = true;
    std::optional<ScreenType> firstScreen;

    // The lists are built, the progress loaded and the first screen asked for.
    bool IsDone() const { return _done; }
    // Whether the start-up can reach the network: the machine's reachability, or the
    // configuration's address is this machine.
    bool IsNetworkReachable() const;

protected:
    void Start() override;

private:
    Routine StartUp();

    bool _done = false;
};

}  // namespace bopper
