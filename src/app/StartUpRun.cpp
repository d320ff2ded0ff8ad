// RunStartUp: stepping and pacing the start-up's frames.
#include "app/StartUpRun.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "scenes/ServicesObject.h"

#include <chrono>
#include <thread>

namespace bopper {
namespace {

// The start-up's own waits end well before this; past it, it is stuck.
constexpr double kLongestStartUp = 60.0;

}  // namespace

bool RunStartUp(Engine& engine, const ServicesObject& services, bool headless) {
    // With no start-up among the services there is nothing to wait for, which counts as success.
    if (!services.startUp) return true;
    const auto realFrom = std::chrono::steady_clock::now();
    const double from = engine.GetTime().realtimeSinceStartup;
    while (!services.startUp->IsDone()) {
        if (engine.GetApplication().IsQuitRequested()) return false;
        const double elapsed = engine.GetTime().realtimeSinceStartup - from;
        if (elapsed > kLongestStartUp) {
            Log::Error("[StartUp] | the start-up did not end within " + std::to_string(kLongestStartUp) + " s");
            return false;
        }
        // Waits for the real clock to catch up with the virtual time already stepped: at elapsed
        // 0.5 the next frame is held until half a second after realFrom. The deadline counts from
        // the start, so oversleeping does not add up, and one already past returns at once.
        if (headless)
            std::this_thread::sleep_until(realFrom + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                         std::chrono::duration<double>(elapsed)));
        engine.StepFrame();
    }
    return true;
}

}  // namespace bopper
