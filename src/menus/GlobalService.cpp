// GlobalService: the start-up sequence.
#include "menus/GlobalService.h"

#include "engine/core/Application.h"
#include "engine/device/Haptics.h"
#include "engine/log/Log.h"
#include "engine/storage/StoredRandomId.h"
#include "engine/web/WebAddress.h"
#include "menus/EntryScene.h"
#include "menus/GlobalDataManager.h"
#include "sdk/Development.h"
#include "sdk/firebase/RemoteConfigBackend.h"
#include "services/AdsService.h"
#include "services/FirebaseManager.h"
#include "services/StoredSettings.h"

#include <string>

namespace bopper {
namespace {

// Runs the start-up in a fixed order: Start sets up logging, the loading screen and the services,
// then StartUp continues as a routine that polls FirebaseManager's flags once per frame. Init
// therefore has to precede StartUp. However the waits end, the routine goes on to build the lists,
// load the progress and open a screen. A manager that is absent only has its own steps skipped.
const char* Flag(bool value) { return value ? "True" : "False"; }

}  // namespace

void GlobalService::Start() {
    Log::SetEnabled(EnableLog);
    Corvane::QuorumSDK::Core::Development::SetActiveLog(EnableLog);
    Log::Info("GlobalService::Init");
    GetEngine().GetApplication().targetFrameRate = 60;
    if (EntryScene* entry = EntryScene::Instance()) entry->ShowScreen(ScreenType::Loading);
    if (FirebaseManager* firebase = FirebaseManager::Instance())
        firebase->Init();
    else
        Log::Warning("[GlobalService] | Init | there is no FirebaseManager: the lists come from no document");
    if (AdsService* ads = AdsService::Instance()) ads->Init();
    StartRoutine(StartUp());
}

// Reachability reported by the device settles it at once. Otherwise only a configured address that
// parses as loopback counts, so a local configuration server works with no network; an empty or
// invalid address gives false.
bool GlobalService::IsNetworkReachable() const {
    if (GetEngine().GetApplication().internetReachability != NetworkReachability::NotReachable) return true;
    const Settings* settings = StoredSettings::Get();
    const std::string url = settings ? settings->GetString(Corvane::QuorumSDK::Core::RemoteConfigBackend::kUrlKey) : "";
    std::string why;
    const std::optional<WebAddress> address = url.empty() ? std::nullopt : WebAddress::Check(url, why);
    return address && address->loopback;
}

Routine GlobalService::StartUp() {
    const Time& time = GetEngine().GetTime();
    FirebaseManager* firebase = FirebaseManager::Instance();

    Log::Info("ICheckFirebaseReady");
    const double analyticsFrom = time.realtimeSinceStartup;
    // Ends on the first of three events: analytics ready, fetch over, or 10 seconds gone. Without
    // a manager it does not wait at all.
    while (firebase && !firebase->IsFirebaseAnalyticInitSuccess && !firebase->IsRemoteConfigFetchOver() &&
           time.realtimeSinceStartup - analyticsFrom < kWaitSeconds)
        co_await EndOfFrame{};
    const bool analytics = firebase && firebase->IsFirebaseAnalyticInitSuccess;
    if (firebase && !analytics)
        Log::Warning("[GlobalService] | ICheckFirebaseReady | the analytics back end is not available; the lists come "
                     "from the stored or built-in remote configuration");

    Log::Info("ICheckFirebaseConfigTimeout");
    // The second wait has its own clock, so the two together can take about 20 seconds.
    const double configFrom = time.realtimeSinceStartup;
    bool timedOut = false, offline = false;
    // `analytics` does not change inside, so the loop ends only through its breaks; when it is
    // false the wait is skipped and both flags stay false.
    while (analytics) {
        if (time.realtimeSinceStartup - configFrom >= kWaitSeconds) {
            timedOut = true;
            break;
        }
        // Tested every frame, so losing the network midway also ends the wait. Offline sets both
        // flags, which feed only the log line below.
        if (!IsNetworkReachable()) {
            timedOut = offline = true;
            break;
        }
        if (firebase->IsRemoteConfigFetchComplete || firebase->IsRemoteConfigFetchOver()) break;
        co_await EndOfFrame{};
        // The manager may have gone while the routine was suspended, so the pointer is fetched
        // again before the next pass uses it.
        firebase = FirebaseManager::Instance();
        if (!firebase) break;
    }
    Log::Info(std::string("Firebase:ParseConfigh: timeout: ") + Flag(timedOut) + " :offline: " + Flag(offline));
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (data) data->SetFirebaseConfig();

    firebase = FirebaseManager::Instance();
    if (Settings* settings = StoredSettings::Get(); firebase && settings) {
        firebase->SetUserId(StoredRandomId(*settings, kInstallIdKey));
        firebase->SetUserProperty("appsflyer_id", StoredRandomId(*settings, kAttributionIdKey));
    }

    Log::Info("LoadData");
    if (data) data->LoadData();

    Log::Info("ShowFirstScreen");
    if (data && data->GlobalData().IsVibration()) Haptics::Play(HapticImpact::Light);
    // Set before the screen is opened, so code run by that call already sees IsDone as true.
    _done = true;
    if (EntryScene* entry = EntryScene::Instance()) {
        if (firstScreen) {
            entry->ShowScreen(*firstScreen);
            entry->SetupVibrationView();
        } else {
            entry->ShowFirstScreen();
        }
    }
}

}  // namespace bopper
