// Importing a chart the way a match does, building its timeline, and reporting.
#include "app/CheckChart.h"

#include "app/ErrorsOnStderr.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "match/ChartSummary.h"
#include "scenes/MatchAssets.h"
#include "scenes/TimelineRig.h"

#include <cstdio>
#include <iostream>

namespace bopper {

int CheckChart(const std::filesystem::path& file) {
    ErrorsOnStderr errors;

    auto text = Resources::ReadFile(file);
    if (!text) {
        std::cerr << "cannot read chart file " << file.string() << "\n";
        return 2;
    }

    Engine engine;
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    auto& chart = store.GetOrCreate<SongInfoAsset>("SongData/" + file.stem().string());
    if (!chart.FromJson(*text)) return 2;
    match.songInfo = &chart;

    TimelineRig rig = CreateTimelineRig(engine.GetSceneManager(), match);
    match.gameState->SetState(GameState::ParseSongNote);
    if (!rig.beat->GenerateBPMEvents(*rig.timeline, {})) return 2;

    std::cout << ChartSummary::Of(*chart.Value(), *rig.timeline).ToText();
    return 0;
}

}  // namespace bopper
