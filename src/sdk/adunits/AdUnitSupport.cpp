// AdUnitSupport: log, analytics and the pause of the game for the ad units.
#include "sdk/adunits/AdUnitSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "sdk/Bootstrap.h"
#include "sdk/Development.h"
#include "sdk/IDebug.h"
#include "sdk/adunits/IronSourceService.h"

namespace Corvane::QuorumSDK::Core::AdUnits {
namespace {

// Gives the ad units their shared log, analytics and game pause, looking up the services at each
// call instead of keeping them. The pause is a pair: PauseGame saves the time scale and sound
// state into the unit's own GamePause, and ResumeGame puts them back. Both ask this switch first,
// which counts as on when no IronSourceService is registered.
bool PauseSwitch() {
    const IronSourceService* service = Bootstrap::GetService<IronSourceService>();
    return service ? service->PauseGameSound() : true;
}

}  // namespace

void AdUnitSupport::Write(std::string_view s, bopper::LogLevel type) {
    if (IDebug* debug = Bootstrap::GetService<IDebug>())
        debug->WriteLog(s, type);
    else
        Development::Log(s, type);
}

IAdsAnalytics* AdUnitSupport::Analytics() { return Bootstrap::GetService<IAdsAnalytics>(); }

bool AdUnitSupport::ServiceAvailable() {
    const IronSourceService* service = Bootstrap::GetService<IronSourceService>();
    return service && service->GetStatus() == ServiceStatus::Available;
}

const char* AdUnitSupport::ReachabilityName(bopper::NetworkReachability reachability) {
    switch (reachability) {
        case bopper::NetworkReachability::NotReachable: return "NotReachable";
        case bopper::NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case bopper::NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the named enumerators, which is treated as no network.
    return "NotReachable";
}

std::string AdUnitSupport::GiveUpReason(const bopper::Component& unit, double start, double limitSeconds) {
    const bopper::NetworkReachability reachability = unit.GetEngine().GetApplication().internetReachability;
    // Checked before the time, so a device without network gives up at once, and that reason wins
    // over a time-out.
    if (reachability == bopper::NetworkReachability::NotReachable) return ReachabilityName(reachability);
    // The limit itself still waits: with start 10 and a limit of 5, time 15 gives an empty text
    // and 15.1 gives "Timeout".
    if (unit.GetTime().time - start > limitSeconds) return "Timeout";
    return {};
}

void AdUnitSupport::PauseGame(bopper::Component& unit, GamePause& pause) {
    // Without the paused check, a second call would save the stopped time scale 0, and resuming
    // would leave the game frozen.
    if (pause.paused || !PauseSwitch()) return;
    bopper::Engine& engine = unit.GetEngine();
    pause.gameTimeScale = static_cast<float>(engine.GetTime().timeScale);
    pause.soundPause = engine.GetAudio().IsPaused();
    engine.GetTime().timeScale = 0.0;
    engine.GetAudio().SetPaused(true);
    pause.paused = true;
}

void AdUnitSupport::ResumeGame(bopper::Component& unit, GamePause& pause) {
    if (!pause.paused || !PauseSwitch()) return;
    bopper::Engine& engine = unit.GetEngine();
    engine.GetTime().timeScale = pause.gameTimeScale;
    // Sound that was already paused before the ad stays paused after it.
    engine.GetAudio().SetPaused(pause.soundPause);
    pause.paused = false;
}

}  // namespace Corvane::QuorumSDK::Core::AdUnits
