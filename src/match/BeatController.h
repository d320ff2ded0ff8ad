// BeatController: builds the match timeline from the chart, section by section,
// asking every timeline handler to add its nodes, and adds the turn changes itself.
//
// Holds: the shared match state (`match`).
// Publishes: the match's `playerTurn` event at every turn node.
#pragma once

#include "engine/core/Component.h"
#include "match/ITimeNodeHandler.h"
#include "match/MatchDataAsset.h"
#include "match/TimeMachine.h"

#include <span>

namespace bopper {

class BeatController : public Component {
public:
    MatchDataAsset* match = nullptr;

    // Builds the timeline from the match's chart; false (with an error) when the chart is
    // missing, has no sections, a first tempo of 0 or less, or would need more timeline nodes
    // than ChartLimits allows. The timeline is left unsorted.
    bool GenerateBPMEvents(TimeMachine& tm, std::span<ITimeNodeHandler* const> handlers);
    // A turn node fired: publish its singer (also when the turn does not change).
    void Handle_ChangePlayerTurn(TimeNode& timeNode);
};

}  // namespace bopper
