// Walking the chart into timeline nodes.
#include "match/BeatController.h"

#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "match/BPMInfo.h"
#include "match/ChartLimits.h"

#include <string>

namespace bopper {

bool BeatController::GenerateBPMEvents(TimeMachine& tm, std::span<ITimeNodeHandler* const> handlers) {
    const SongInfo* chart = (match && match->songInfo) ? match->songInfo->Value().get() : nullptr;
    if (!chart) {
        Log::Error("[BeatController] | GenerateBPMEvents | no chart to build the timeline from");
        return false;
    }
    // The song's name comes from the chart: shown printable.
    const std::string name = "the chart \"" + JsonDocument::Printable(chart->song, 80) + "\"";
    if (chart->notes.empty()) {
        Log::Error("[BeatController] | GenerateBPMEvents | " + name + " has no sections: the timeline cannot be built");
        return false;
    }

    GenerateBeatInfo record;
    record.curBPM = chart->notes.front().bpm;
    if (record.curBPM <= 0) {
        // Every section start and beat length derives from it.
        Log::Error("[BeatController] | GenerateBPMEvents | " + name + ": the first section's tempo is " +
                   std::to_string(record.curBPM) + " BPM: the timeline cannot be built");
        return false;
    }
    // The import refuses such charts; one made otherwise is refused here, before any node is made.
    if (ChartLimits::TimelineNodes(*chart) > ChartLimits::kMaxTimelineNodes) {
        const std::optional<std::string> broken = ChartLimits::Check(*chart, false);
        Log::Error("[BeatController] | GenerateBPMEvents | " + name + ": " +
                   broken.value_or("its timeline would pass " + std::to_string(ChartLimits::kMaxTimelineNodes) +
                                   " nodes"));
        return false;
    }
    for (ITimeNodeHandler* h : handlers)
        if (h) h->ClearAndResetTimeNode();

    // Every derived time uses the first section's tempo, also after a tempo change.
    const float stepMs = BPMInfo(record.curBPM).stepCrochet;
    const auto turn = Listener<&BeatController::Handle_ChangePlayerTurn>();
    for (const SongSection& section : chart->notes) {
        const bool hasNotes = section.sectionNotes2 && !section.sectionNotes2->empty();
        if (hasNotes) {
            // The first listed note, not the earliest.
            const float at = section.sectionNotes2->front().strumTime / 1000.0f;
            tm.Add<PlayerTurnNodeTM>(at, turn, section.mustHitSection ? PlayerType::Player1 : PlayerType::Player2);
        }
        for (ITimeNodeHandler* h : handlers)
            if (h) h->AddTimeNodes(tm, section, record);

        record.noteIndex += section.sectionNotes2 ? static_cast<std::int32_t>(section.sectionNotes2->size()) : 0;
        record.curBPMTotalLength += section.lengthInSteps;
        record.totalSteps += section.lengthInSteps;
        record.totalPos += stepMs * static_cast<float>(section.lengthInSteps);
    }
    return true;
}

void BeatController::Handle_ChangePlayerTurn(TimeNode& timeNode) {
    if (!match || !match->playerTurn) return;
    match->playerTurn->SetData(static_cast<PlayerTurnNodeTM&>(timeNode).player, true);
}

}  // namespace bopper
