// TimeMachine: a timeline of events that fire as the song time reaches them. Built
// once, sorted once when play starts, then moved forward (firing each node whose
// time is reached) or back (firing nothing) by the song time. It keeps its
// position, so an update costs one comparison plus the nodes that come due.
#pragma once

#include "engine/core/Component.h"
#include "match/TimeNode.h"

#include <memory>
#include <vector>

namespace bopper {

class TimeMachine : public Component {
public:
    float currentTime = 0;
    bool dirty = false;
    bool isPlaying = false;
    int checkingIndex = 0;
    std::vector<std::unique_ptr<TimeNode>> listNotes;

    // Appends a node (no sorting here) and returns it.
    TimeNode& AddTimeNode(std::unique_ptr<TimeNode> node);
    template <class N, class... A>
    N& Add(A&&... args) {
        return static_cast<N&>(AddTimeNode(std::make_unique<N>(std::forward<A>(args)...)));
    }

    void ClearAndReset();
    void Sort(bool force);
    void Play();
    void Pause() { isPlaying = false; }
    void Resume() { isPlaying = true; }
    // Moves the timeline to `time`: forward fires every node due (when playing and
    // `doTrigger`), backward steps back without firing.
    void UpdateTime(float time, bool doTrigger);

private:
    // Nodes cleared while a node's callback runs stay alive until the update ends.
    std::vector<std::unique_ptr<TimeNode>> _retired;
    int _updating = 0;
};

}  // namespace bopper
