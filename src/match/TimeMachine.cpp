// The timeline's update rule.
#include "match/TimeMachine.h"

#include <algorithm>

namespace bopper {

TimeNode& TimeMachine::AddTimeNode(std::unique_ptr<TimeNode> node) {
    listNotes.push_back(std::move(node));
    dirty = true;
    return *listNotes.back();
}

void TimeMachine::ClearAndReset() {
    checkingIndex = 0;
    currentTime = 0;
    if (_updating > 0) {
        for (auto& n : listNotes) _retired.push_back(std::move(n));
    }
    listNotes.clear();
    dirty = false;
    isPlaying = false;
}

void TimeMachine::Sort(bool force) {
    if (dirty || force) {
        std::sort(listNotes.begin(), listNotes.end(),
                  [](const std::unique_ptr<TimeNode>& a, const std::unique_ptr<TimeNode>& b) { return TimeNode::Sort(*a, *b); });
    }
    dirty = false;
}

void TimeMachine::Play() {
    Sort(false);
    isPlaying = true;
}

void TimeMachine::UpdateTime(float time, bool doTrigger) {
    if (listNotes.empty()) return;
    const int last = static_cast<int>(listNotes.size()) - 1;

    if (currentTime > time) {
        // Back: step to the last node at or before `time`, so it fires again going forward.
        while (currentTime > time) {
            if (checkingIndex == 0) return;
            --checkingIndex;
            currentTime = listNotes[checkingIndex]->triggerTime;
            if (currentTime <= time) {
                currentTime = time;
                return;
            }
        }
        return;
    }

    currentTime = time;
    // Also when a callback throws: the nodes it cleared are released, later clears free at once.
    struct Updating {
        TimeMachine& tm;
        explicit Updating(TimeMachine& t) : tm(t) { ++tm._updating; }
        ~Updating() {
            if (--tm._updating == 0) tm._retired.clear();
        }
    } updating(*this);
    // A callback may clear the timeline or move the position: re-read both every step.
    while (checkingIndex >= 0 && checkingIndex <= last && checkingIndex < static_cast<int>(listNotes.size())) {
        TimeNode& node = *listNotes[checkingIndex];
        if (node.triggerTime > time) break;
        ++checkingIndex;
        if (isPlaying && doTrigger) node.Trigger();
    }
}

}  // namespace bopper
