// Walking the chart into timeline nodes.
#include "match/BeatController.h"

#include "engine/log/Log.h"
#include "match/BPMInfo.h"

#include <string>

namespace bopper {

bool BeatController::GenerateBPMEvents(TimeMachine& tm, std::span<ITimeNodeHandler* const> handlers) {
    const SongInfo* chart = (match && match->songInfo) ? match->songInfo->Value().get() : nullptr;
    if (!chart) {
        Log::Error("[BeatController] | GenerateBPMEvents | no chart to build the timeline from");
        return false;
    }
    if (chart->notes.empty()) {
        Log::Error("[BeatController] | GenerateBPMEvents | the chart \"" + chart->song +
                   "\" has no sections: the timeline cannot be built");
        return false;
    }

    GenerateBeatInfo record;
    record.curBPM = chart->notes.front().bpm;
    if (record.curBPM <= 0) {
        // Built all the same; every section start and beat length derived from it is unusable.
        Log::Warning("[BeatController] | GenerateBPMEvents | the first section's tempo is " +
                     std::to_string(record.curBPM) + " BPM: section starts and beat lengths are not usable");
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
