// InputController: the judge. As a timeline handler it opens every note's window 1/6 s before its
// hit time (the note waits in its lane's queue), closes it 1/6 s after (an unhit note expires with
// None) and checks long notes along their tails. A press of a lane key judges the oldest waiting
// note of that lane, publishes the judgement and changes score and health; a press with nothing
// waiting is a Miss (with the player's ghost-tapping option, `match->options.ghostTapping`, such a
// press on the player's lanes does nothing at all: no judgement, no score or health change). All
// eight lanes are judged alike, but only the player's lanes (0 to 3) change score and health,
// except the hold bonus, which both sides earn.
// A press is judged at the song time of the frame that handles it. With the player's option
// judge.atEventTime it is judged at the song time its input event happened, by the song clock's
// last reading (MatchDataAsset::SongTimeAt): the song time is first moved on to it, so the timeline
// has fired every node up to it (windows opened, notes expired) before the press is judged. The
// song time never goes back: an event before the song time already published is judged at that.
//
// Holds (set by the scene): the match state (`match`).
// Subscribes (when created): every lane key -> OnKeyStatus (presses only); game state
// ParseSongNote -> ClearAndResetTimeNode (the queues point into a timeline that is about to go).
// Publishes: the judgement event (`match->noteInputAccuracy`: lane, note, result) — all its
// listeners run before score and health change; score and health through `match`.
// As a timeline handler (list it in the match flow's controllers, after the FlyingArrowController):
// AddInputNodeTM, RemoveInputNodeTM and VerifyHoldNoteTM nodes.
#pragma once

#include "engine/core/Component.h"
#include "match/ITimeNodeHandler.h"
#include "match/InputKeyInfo.h"
#include "match/MatchDataAsset.h"

#include <array>
#include <cstdint>
#include <optional>

namespace bopper {

class InputController : public Component, public ITimeNodeHandler {
public:
    // How far from its hit time a note can be hit: 1/6 s.
    static constexpr float safeZoneOffset = kInputSafeZone;

    static constexpr std::int32_t kMissScore = -10;
    static constexpr float kMissHealth = 0.04f;
    static constexpr float kHitHealth = 0.023f;
    static constexpr std::int32_t kHoldBonus = 250;
    static constexpr float kMaxHealth = 2.0f;

    // The lane queues; entry i has keyIndex i.
    std::array<InputKeyInfo, MatchDataAsset::LaneCount> inputs;
    MatchDataAsset* match = nullptr;

    InputController();

    // A press judges the lane (releases are ignored here).
    void OnKeyStatus(int key, bool isDown);

    // --- timeline handler ---
    void ClearAndResetTimeNode() override;
    void AddTimeNodes(TimeMachine& tm, const SongSection& section, GenerateBeatInfo& gbi) override;

    // --- node callbacks (the window's opening is the lane's InputKeyInfo::Add) ---
    void CheckRemoveInput(TimeNode& timeNode);
    void VerifyHoldNote(TimeNode& timeNode);

    // The points a hit is worth: 50 Shit, 100 Bad, 200 Good, 350 Sick; 0 otherwise.
    static std::int32_t Points(InputResult result);

    // For ComponentFactory (see RegisterLaneComponents).
    static void RegisterType();

protected:
    void Awake() override;

private:
    // A press of one of the player's lanes with no note waiting, which ghost tapping lets pass.
    bool IsFreeGhostTap(int key) const;
    // With judge.atEventTime: moves the song time on to the press's own and gives the song time to
    // judge it at; none when catching up ended the match (a note that expired meanwhile lost it).
    std::optional<float> CatchUpToPress(int key);
};

}  // namespace bopper
