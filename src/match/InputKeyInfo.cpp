// Judging a press against a lane's queue.
#include "match/InputKeyInfo.h"

#include "engine/log/Log.h"
#include "match/MatchEvents.h"

#include <algorithm>
#include <cmath>

namespace bopper {

void InputKeyInfo::Add(TimeNode& node) {
    const auto* opened = dynamic_cast<const AddInputNodeTM*>(&node);
    if (!opened) {
        Log::Warning("[InputKeyInfo] | Add | lane " + std::to_string(keyIndex) + " was given a " +
                     std::string(node.KindName()) + " instead of an AddInputNodeTM; ignored");
        return;
    }
    for (const AddInputNodeTM* waiting : queue)
        if (waiting->noteInfo == opened->noteInfo) return;
    queue.push_back(opened);
}

InputResult InputKeyInfo::Grade(float delta) {
    const float r = std::fabs(delta / kInputSafeZone);
    // 0.9 and 0.75 are compared in single precision, 0.2 in double precision.
    if (r > 0.9f) return InputResult::Shit;
    if (r > 0.75f) return InputResult::Bad;
    if (static_cast<double>(r) > 0.2) return InputResult::Good;
    return InputResult::Sick;
}

InputResult InputKeyInfo::CheckAccuracy(float songTime, NoteInputAccuracyEvent* onNoteMatchEvent) {
    if (queue.empty()) {
        if (onNoteMatchEvent) onNoteMatchEvent->Publish(keyIndex, nullptr, InputResult::Miss);
        Log::Info("[InputKeyInfo] | CheckAccuracy | InputResult.Miss");
        return InputResult::Miss;
    }
    const AddInputNodeTM* oldest = queue.front();
    queue.erase(queue.begin());
    const float delta = songTime - oldest->noteInfo->strumTime / 1000.0f;
    const InputResult result = Grade(delta);
    if (onNoteMatchEvent) onNoteMatchEvent->Publish(keyIndex, oldest->noteInfo, result, delta);
    return result;
}

bool InputKeyInfo::Remove(const SongNoteTM& node, NoteInputAccuracyEvent* onNoteMatchEvent) {
    // Usually the oldest; a note queued behind another of the same time (their order in the
    // timeline is not fixed) would otherwise stay forever and be judged by a much later press.
    auto waiting = std::find_if(queue.begin(), queue.end(),
                                [&](const AddInputNodeTM* n) { return n->noteInfo == node.noteInfo; });
    if (waiting == queue.end()) return false;
    queue.erase(waiting);
    if (onNoteMatchEvent) onNoteMatchEvent->Publish(keyIndex, nullptr, InputResult::None);
    return true;
}

}  // namespace bopper
