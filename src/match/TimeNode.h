// TimeNode: one event of the match timeline — a trigger time in song seconds and
// what firing does — and its kinds: arrows shown and removed, notes hittable and
// expired, hold checks, turn changes and tempo changes.
#pragma once

#include "engine/events/Delegate.h"
#include "match/BPMInfo.h"
#include "match/MatchTypes.h"
#include "match/SongSection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace bopper {

class TimeNode {
public:
    using Callback = Delegate<void(TimeNode&)>;

    TimeNode(float triggerTime, Callback callBack) : triggerTime(triggerTime), _callBack(std::move(callBack)) {}
    virtual ~TimeNode() = default;
    TimeNode(const TimeNode&) = delete;
    TimeNode& operator=(const TimeNode&) = delete;

    const float triggerTime;

    const Callback& callBack() const { return _callBack; }
    virtual void Trigger() {
        if (_callBack) _callBack(*this);
    }
    // The kind's name, for summaries and logs.
    virtual std::string_view KindName() const { return "TimeNode"; }

    // Lower trigger time first. A time that is not a number (a chart with an infinite length
    // can make one) comes before every number, so the order stays strict and sorting safe.
    static bool Sort(const TimeNode& n1, const TimeNode& n2) {
        return n1.triggerTime < n2.triggerTime || (std::isnan(n1.triggerTime) && !std::isnan(n2.triggerTime));
    }

private:
    Callback _callBack;
};

// How long before and after its time a note can be hit: 1/6 s in single precision.
inline constexpr float kInputSafeZone = 1.0f / 6.0f;

// A node about one note of a section.
class SongNoteTM : public TimeNode {
public:
    const SongSection* sectionInfo;
    const SectionNote* noteInfo;

    // Signed distance of the note from its hit time, negative before it.
    float GetDistance(float songTime, float songSpeed) const {
        return (songTime - noteInfo->strumTime / 1000.0f) * 0.45f * songSpeed;
    }
    float GetNoteLength(float songSpeed) const { return noteInfo->sustainLength / 1000.0f * 0.45f * songSpeed; }
    std::string_view KindName() const override { return "SongNoteTM"; }

protected:
    SongNoteTM(const SongSection& section, const SectionNote& note, Callback callBack, float triggerTime)
        : TimeNode(triggerTime, std::move(callBack)), sectionInfo(&section), noteInfo(&note) {}
};

// The arrow of a note appears, `prepareTime` seconds ahead (never before the song starts).
class GenNoteTM : public SongNoteTM {
public:
    GenNoteTM(const SongSection& section, const SectionNote& note, Callback callBack, float prepareTime)
        : SongNoteTM(section, note, std::move(callBack), std::max(note.strumTime / 1000.0f - prepareTime, 0.0f)) {}
    std::string_view KindName() const override { return "GenNoteTM"; }
};

// The arrow is removed `killTime` seconds after the note (and its hold) ends.
class KillNoteTM : public SongNoteTM {
public:
    KillNoteTM(const SongSection& section, const SectionNote& note, Callback callBack, float killTime)
        : SongNoteTM(section, note, std::move(callBack), (note.strumTime + note.sustainLength) / 1000.0f + killTime) {}
    std::string_view KindName() const override { return "KillNoteTM"; }
};

// The note becomes hittable.
class AddInputNodeTM : public SongNoteTM {
public:
    AddInputNodeTM(const SongSection& section, const SectionNote& note, Callback callBack)
        : SongNoteTM(section, note, std::move(callBack), note.strumTime / 1000.0f - kInputSafeZone) {}
    std::string_view KindName() const override { return "AddInputNodeTM"; }
};

// The note expires.
class RemoveInputNodeTM : public SongNoteTM {
public:
    RemoveInputNodeTM(const SongSection& section, const SectionNote& note, Callback callBack)
        : SongNoteTM(section, note, std::move(callBack), note.strumTime / 1000.0f + kInputSafeZone) {}
    std::string_view KindName() const override { return "RemoveInputNodeTM"; }
};

// One check of a held note, `delay` seconds into it; all checks of a note form a group.
class VerifyHoldNoteTM : public SongNoteTM {
public:
    // The checks of one note. Every check of the note shares the one list, so a hold's memory
    // grows with its length, not with its square.
    using HoldGroup = std::vector<VerifyHoldNoteTM*>;

    VerifyHoldNoteTM(const SongSection& section, const SectionNote& note, Callback callBack, float delay, bool isFinished)
        : SongNoteTM(section, note, std::move(callBack), note.strumTime / 1000.0f + delay - kInputSafeZone),
          _isFinished(isFinished) {}

    // Null for a check that belongs to no group (the arrows' tail checks).
    std::shared_ptr<const HoldGroup> groupHolds;

    void SetListHold(std::shared_ptr<const HoldGroup> group) { groupHolds = std::move(group); }
    // The hold was let go: this check and every other check of the note are over.
    void unHold() {
        _isEnd = true;
        if (!groupHolds) return;
        for (VerifyHoldNoteTM* n : *groupHolds)
            if (n) n->_isEnd = true;
    }
    bool isEnd() const { return _isEnd; }
    bool isFinished() const { return _isFinished; }
    std::string_view KindName() const override { return "VerifyHoldNoteTM"; }

private:
    bool _isEnd = false;
    bool _isFinished;
};

// The turn passes to `player` at the section's first listed note.
class PlayerTurnNodeTM : public TimeNode {
public:
    PlayerTurnNodeTM(float triggerTime, Callback callBack, PlayerType player)
        : TimeNode(triggerTime, std::move(callBack)), player(player) {}
    const PlayerType player;
    std::string_view KindName() const override { return "PlayerTurnNodeTM"; }
};

// The tempo changes at the start of a section.
class BpmNoteTM : public TimeNode {
public:
    BpmNoteTM(float triggerTime, Callback callBack, BPMInfo info) : TimeNode(triggerTime, std::move(callBack)), info(info) {}
    BPMInfo info;
    std::string_view KindName() const override { return "BpmNoteTM"; }
};

}  // namespace bopper
