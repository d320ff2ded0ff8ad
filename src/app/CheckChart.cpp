// Importing a chart the way a match does, building its timeline, and reporting.
#include "app/CheckChart.h"

#include "app/ErrorsOnStderr.h"
#include "engine/core/SceneObject.h"
#include "match/BPMController.h"
#include "match/FlyingArrowController.h"
#include "match/InputController.h"
#include "menus/DevTool.h"
#include "stage/CharacterAnimController.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "match/ChartLimits.h"
#include "match/ChartSummary.h"
#include "scenes/MatchAssets.h"
#include "scenes/TimelineRig.h"

#include <cstdio>
#include <iostream>

namespace bopper {

std::optional<ChartSummary> SummariseChart(std::string_view json, std::string_view name) {
    // The shared assets outlive the engine: its teardown still reaches them.
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    auto& chart = store.GetOrCreate<SongInfoAsset>("SongData/" + std::string(name));
    if (!chart.FromJson(json)) return std::nullopt;
    match.songInfo = &chart;

    // The timeline as a match builds it, with the match's handlers in the match's order; the
    // player's arrows as the player plays them (the stored developer switches are not read).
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
    if (!rig.beat->GenerateBPMEvents(*rig.timeline, list)) return std::nullopt;

    return ChartSummary::Of(*chart.Value(), *rig.timeline);
}

namespace {

int CheckDocument(std::string_view json, std::string_view name) {
    const std::optional<ChartSummary> summary = SummariseChart(json, name);
    if (!summary) return 2;
    std::cout << summary->ToText();
    return 0;
}

}  // namespace

int CheckChart(const std::filesystem::path& file) {
    ErrorsOnStderr errors;
    auto text = Resources::ReadFile(file, ChartLimits::kMaxFileBytes);
    if (!text) return 2;  // the error names the file
    return CheckDocument(*text, file.stem().string());
}

int CheckChartText(std::string_view json, std::string_view name) {
    ErrorsOnStderr errors;
    return CheckDocument(json, name);
}

}  // namespace bopper
