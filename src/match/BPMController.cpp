// The match tempo: set at Ready, changed by the tempo-change nodes.
#include "match/BPMController.h"

#include "engine/log/Log.h"
#include "match/TimeMachine.h"

#include <memory>

namespace bopper {

// Keeps the match's tempo record in step with the chart. At Ready the song's own tempo goes into
// the existing record; during the timeline build AddTimeNodes queues a node for a section with a
// differing tempo, and when that node fires OnBPMChange puts a new record in place.
void BPMController::Awake() {
    if (!match || !match->gameState) {
        Log::Error("[BPMController] | Awake | no match state assigned");
        return;
    }
    match->gameState->AddListener(GameState::Ready, Listener<&BPMController::OnGameReady>());
}

void BPMController::OnGameReady() {
    if (!match || !match->bpm || !match->songInfo || !match->songInfo->Value()) {
        Log::Warning("[BPMController] | OnGameReady | no tempo asset or chart: the tempo is not set");
        return;
    }
    const auto& record = match->bpm->Value();
    if (!record) {
        Log::Warning("[BPMController] | OnGameReady | the tempo asset holds no record: the tempo is not set");
        return;
    }
    record->BPM = match->songInfo->Value()->bpm;
    record->CalculateCrochet();
}

void BPMController::AddTimeNodes(TimeMachine& tm, const SongSection& section, GenerateBeatInfo& gbi) {
    if (!section.changeBPM || section.bpm == gbi.curBPM) return;
    BPMInfo info(section.bpm);
    info.position = gbi.totalPos;
    info.step = gbi.totalSteps;
    info.lengthInSteps = gbi.curBPMTotalLength;
    // Node times are in seconds and totalPos in milliseconds: a section at 8000 ms fires at 8.0.
    tm.Add<BpmNoteTM>(gbi.totalPos / 1000.0f, Listener<&BPMController::OnBPMChange>(), info);
    // Cleared only after info has taken it; the chart walk then adds this section's own steps.
    gbi.curBPMTotalLength = 0;
}

void BPMController::OnBPMChange(TimeNode& timeNode) {
    if (!match || !match->bpm) return;
    auto* node = dynamic_cast<BpmNoteTM*>(&timeNode);
    if (!node) return;
    match->bpm->Value(std::make_shared<BPMInfo>(node->info));
}

}  // namespace bopper
