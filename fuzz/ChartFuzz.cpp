// Fuzz target: a chart document imported as a match imports it, then its timeline built with the
// match's own handlers in the match's order and summed up as `bopper check-chart` does.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "match/BPMController.h"
#include "match/ChartSummary.h"
#include "match/FlyingArrowController.h"
#include "match/InputController.h"
#include "match/SongInfoAsset.h"
#include "menus/DevTool.h"
#include "scenes/MatchAssets.h"
#include "scenes/TimelineRig.h"
#include "stage/CharacterAnimController.h"

namespace bopper::fuzz {

int FuzzChart(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    AssetStore store;  // outlives the engine, whose teardown still reaches it
    MatchDataAsset& match = CreateMatchAssets(store);
    auto& chart = store.GetOrCreate<SongInfoAsset>("SongData/Fuzz_normal");
    if (!chart.FromJson(TextOf(data, size))) return 0;
    BOPPER_FUZZ_CHECK(chart.Value() != nullptr);
    match.songInfo = &chart;

    DevTool::OverrideAutoPlayForThisRun(false);
    struct Restore {
        ~Restore() { DevTool::OverrideAutoPlayForThisRun(std::nullopt); }
    } restore;
    Engine engine;
    TimelineRig rig = CreateTimelineRig(engine.GetSceneManager(), match);
    SceneObject& handlers = engine.GetSceneManager().CreateObject("Handlers");
    handlers.SetActive(false);
    auto& bpm = handlers.AddComponent<BPMController>();
    auto& characters = handlers.AddComponent<CharacterAnimController>();
    auto& arrows = handlers.AddComponent<FlyingArrowController>();
    auto& input = handlers.AddComponent<InputController>();
    bpm.match = characters.match = arrows.match = input.match = &match;
    characters.theme = match.theme;
    handlers.SetActive(true);
    ITimeNodeHandler* const list[] = {&bpm, &characters, &arrows, &input};
    if (!rig.beat->GenerateBPMEvents(*rig.timeline, list)) return 0;

    const ChartSummary summary = ChartSummary::Of(*chart.Value(), *rig.timeline);
    int byKind = 0;
    for (const auto& [kind, count] : summary.nodesByKind) byKind += count;
    BOPPER_FUZZ_CHECK(byKind == summary.timelineNodes);
    BOPPER_FUZZ_CHECK(summary.playerSections + summary.opponentSections == summary.sections);
    BOPPER_FUZZ_CHECK(!summary.ToText().empty());
    return 0;
}

}  // namespace bopper::fuzz
