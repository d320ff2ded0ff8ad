// ITimeNodeHandler: a component that adds its own events to the timeline, section by
// section, when the timeline is built from the chart.
#pragma once

#include "match/GenerateBeatInfo.h"
#include "match/SongSection.h"

namespace bopper {

class TimeMachine;

class ITimeNodeHandler {
public:
    virtual ~ITimeNodeHandler() = default;
    // Forget everything derived from a previous timeline; once per build, before any section.
    virtual void ClearAndResetTimeNode() = 0;
    // Add this handler's nodes for one section. Only `curBPMTotalLength` of `gbi` may be changed.
    virtual void AddTimeNodes(TimeMachine& tm, const SongSection& section, GenerateBeatInfo& gbi) = 0;
};

}  // namespace bopper
