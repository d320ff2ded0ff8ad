// BPMController: keeps the match's tempo record and adds the tempo-change events.
//
// Holds: the shared match state (`match`), set by the scene.
// Subscribes (when created): game state Ready -> OnGameReady.
// As a timeline handler: a BpmNoteTM at the start of every section that changes to a tempo
// other than the first section's; its callback OnBPMChange publishes the new record on
// `match->bpm`.
#pragma once

#include "engine/core/Component.h"
#include "match/ITimeNodeHandler.h"
#include "match/MatchDataAsset.h"
#include "match/TimeNode.h"

namespace bopper {

class BPMController : public Component, public ITimeNodeHandler {
public:
    MatchDataAsset* match = nullptr;

    // The chart's starting tempo written into the current record, in place, without notifying.
    void OnGameReady();
    void ClearAndResetTimeNode() override {}
    void AddTimeNodes(TimeMachine& tm, const SongSection& section, GenerateBeatInfo& gbi) override;
    // A new record, so the change is announced.
    void OnBPMChange(TimeNode& timeNode);

protected:
    void Awake() override;
};

}  // namespace bopper
