// A menu frame: the song-selection screen with every built-in song's card, scrolled without a
// pause — by the mouse wheel, by a finger dragging the list, or by the arrow keys carrying the
// focus down the cards and back — on the headless platform, the frame's logic only (the engine's
// StepFrame, nothing drawn). Reports the milliseconds and the heap allocations per frame once
// warm; the frame must stay well under 1 ms and allocate nothing.
#include "AllocCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputEvents.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menus/EntryScene.h"
#include "menus/SongSelectionMenu.h"
#include "menus/StoredKeys.h"
#include "scenes/EntrySceneBuilder.h"
#include "scenes/ServicesObject.h"
#include "services/StoredSettings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace bopper::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 20 * 60;

enum class Hands { Wheel = 0, Drag = 1, Keys = 2 };

// The entry scene loaded on the built-in content, on the song-selection screen.
struct MenuRig {
    LogCapture quiet;
    TemporaryFolder folder{"bench-menus"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    Resources resources;
    AssetStore store;
    HeadlessPlatform platform;
    Engine engine{platform};
    ServicesObject services;
    SongSelectionMenu* menu = nullptr;
    ScrollRect* scroll = nullptr;

    MenuRig() {
        resources.AddRoot(BOPPER_ASSETS_DIR);
        resources.AddRoot(BOPPER_GENERATED_ASSETS_DIR);
        services = CreateServicesObject(engine.GetSceneManager(), resources);
        RegisterEntryScene(engine.GetSceneManager(), {resources, store});
        settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
        engine.GetSceneManager().LoadScene("Entry");
        engine.RunFrames(3);
        if (EntryScene* entry = EntryScene::Instance()) entry->ShowScreen(ScreenType::SongSelectionMode);
        engine.RunFrames(2);
        SceneObject* canvas = engine.GetSceneManager().Find("Canvas");
        SceneObject* screen = canvas ? canvas->FindChild("SafeArea/SongSelectionMode") : nullptr;
        menu = screen ? screen->GetComponent<SongSelectionMenu>() : nullptr;
        scroll = screen ? screen->FindChild("List")->GetComponent<ScrollRect>() : nullptr;
    }

    // One frame of the player's hands at work: `frame` counts from 0.
    void Step(Hands hands, int frame) {
        switch (hands) {
            case Hands::Wheel:
                // Twenty notches down the list, twenty back up.
                platform.QueueWheel({960.0f, 540.0f}, {0.0f, frame % 40 < 20 ? -1.0f : 1.0f});
                break;
            case Hands::Drag: {
                // Down, up and down again every 30 frames: a finger sweeping the list.
                const int phase = frame % 30;
                const float y = 900.0f - 20.0f * static_cast<float>(phase < 15 ? phase : 30 - phase);
                if (phase == 0) platform.QueuePointer(kMousePointerId, PointerPhase::Down, {960.0f, 900.0f});
                platform.QueuePointer(kMousePointerId, PointerPhase::Move, {960.0f, y});
                if (phase == 29) platform.QueuePointer(kMousePointerId, PointerPhase::Up, {960.0f, y});
                break;
            }
            case Hands::Keys: {
                // The focus down the cards and back: a key goes down one frame, up the next.
                const Key key = frame % 48 < 24 ? Key::Down : Key::Up;
                platform.QueueKey(key, frame % 2 == 0);
                break;
            }
        }
        engine.StepFrame();
    }
};

void BM_SongSelectionScrollingFrame(benchmark::State& state) {
    const auto hands = static_cast<Hands>(state.range(0));
    MenuRig rig;
    if (!rig.menu || !rig.scroll || rig.menu->songSelectionElements.empty()) {
        state.SkipWithError("the song-selection screen did not open with its cards");
        return;
    }
    // Warm: every path of the scroll taken once.
    int frame = 0;
    for (; frame < 240; ++frame) rig.Step(hands, frame);

    float travelled = 0.0f, last = rig.scroll->ContentOffset();
    double seconds = 0.0;
    AllocScope allocations;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        rig.Step(hands, frame++);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        const float now = rig.scroll->ContentOffset();
        travelled += now > last ? now - last : last - now;
        last = now;
    }
    const std::uint64_t allocated = allocations.Stop();
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = seconds * 1000.0 / n;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / n;
    state.counters["cards"] = static_cast<double>(rig.menu->songSelectionElements.size());
    // Canvas units the list moved per frame: the frames did scroll.
    state.counters["scrolled_per_frame"] = static_cast<double>(travelled) / n;
}
BENCHMARK(BM_SongSelectionScrollingFrame)
    ->ArgName("hands")
    ->Arg(static_cast<int>(Hands::Wheel))
    ->Arg(static_cast<int>(Hands::Drag))
    ->Arg(static_cast<int>(Hands::Keys))
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bopper::bench
