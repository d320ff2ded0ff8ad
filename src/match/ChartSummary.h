// ChartSummary: what a chart author checks about a chart — its tempo and sections,
// the notes of each singer, holds, tempo changes and the timeline it builds.
#pragma once

#include "match/SongInfo.h"
#include "match/TimeMachine.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bopper {

struct ChartSummary {
    std::string song;
    int bpm = 0;
    int sections = 0;
    int playerSections = 0;
    int opponentSections = 0;
    int playerNotes = 0;      // notes of the player's sections
    int opponentNotes = 0;    // notes of the opponent's sections
    int otherLaneNotes = 0;   // lane codes outside 0 to 3: no arrow plays them
    int longNotes = 0;
    float lastNoteEndMs = 0;  // the latest hit time plus hold
    std::vector<std::pair<int, int>> tempoChanges;  // (section index, new tempo)
    std::map<std::string, int> nodesByKind;
    int timelineNodes = 0;

    static ChartSummary Of(const SongInfo& chart, const TimeMachine& timeline);
    // A readable report, one fact a line.
    std::string ToText() const;
};

}  // namespace bopper
