// FlyingArrow: the arrow of one note. It scrolls along its lane to the hit line (local height 0
// of its lane container), which it reaches exactly at the note's hit time; a long note trails a
// tail as long as its hold, which is consumed at the hit line once the note is hit. It moves at
// kBaseSpeed lane units per song second times its scroll factor (the player's scroll option; the
// tail stretches with it) and is drawn where it will be `visualOffset` seconds later (the
// player's visual offset): both change only where it is drawn, never when it is due. The
// opponent's arrows play themselves (and, with the developer's autoplay switch, the player's):
// at the hit line they press their lane key through `OnMatchInAction`, and let go 0.1 s later
// (a tap) or once the tail is consumed (a long note).
//
// A pooled object (templates "Arrows/FlyingArrow_L" ... "Arrows/FlyingArrowGhost_R", see
// ArrowPools), run by the FlyingArrowController: it takes the arrow from its pool, calls
// Refresh, moves it at every song time (UpdatePosition) and steps its automatic play at the end
// of every frame (CheckAutoPlay); the arrow holds no routine of its own, so taking one from a warm
// pool allocates nothing.
//
// Set on the template (all optional): `_vsLongNote`, `_vsKilledNote`, `_longBarRenderer`,
// `_tailEndRenderer`, `_sustainLengthOffset`. What the template leaves out is made when the arrow
// wakes: a "Tail" child with a Sliced SpriteRenderer (the tail; its height is `size.y`), a "Head"
// child with a SpriteRenderer (the arrow itself), a long-note switch showing the tail in states 1
// and 2, and a hit switch hiding the head in state 1. The tail's end cap, a child of the tail, is
// kept at the tail's far end (turned over for BottomUp) and hidden once the tail is used up.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Delegate.h"
#include "match/TimeNode.h"

#include <cstdint>

namespace ember::vs2 {
class VisualState;
}

namespace bopper {

class SpriteRenderer;

// How all arrows of a match scroll.
enum class FlyingDirection : std::int32_t {
    TopDown = 0,   // from above, moving down to the hit line
    BottomUp = 1,  // from below, moving up
};

class FlyingArrow : public Component {
public:
    // Where automatic play sends its presses and releases: (arrow, lane 0 to 7, isDown).
    using MatchInAction = Delegate<void(FlyingArrow&, int, bool)>;

    // A tap's automatic press is held this long.
    static constexpr double kTapHoldSeconds = 0.1;
    // Lane units an arrow moves per song second at scroll factor 1: the same for every chart.
    static constexpr float kBaseSpeed = 0.45f * 1920.0f / 100.0f;

    // --- set on the template ---
    ember::vs2::VisualState* _vsLongNote = nullptr;    // 0 tap, 1 long note, 2 long note being consumed
    ember::vs2::VisualState* _vsKilledNote = nullptr;  // 0 normal, 1 hit
    SpriteRenderer* _longBarRenderer = nullptr;        // the tail; its height is the tail length
    SpriteRenderer* _tailEndRenderer = nullptr;        // the tail's rounded end (a child of the tail)
    float _sustainLengthOffset = 0.73f;                // added to every tail

    // --- run-time state ---
    bool crunching = false;  // the tail is being consumed at the hit line
    MatchInAction OnMatchInAction;
    // The developer's autoplay switch as the controller read it: the player's arrows play too.
    bool isAutoPlay = false;
    float d = 0;   // signed distance from the hit line as drawn, positive after the hit time
    float l = 0;   // full tail length
    float ld = 0;  // tail length still to be consumed

    // Takes the arrow for the note of `info` (which must outlive its use here): remembers it, the
    // direction and the ghost flag, resets the looks and flags, sizes the tail of a long note and
    // starts the automatic play where it applies.
    void Refresh(const GenNoteTM& info, FlyingDirection flyingDirection, bool isGhostNote);
    // Places the arrow for `songTime` and, while consuming, shrinks the tail from the hit line.
    void UpdatePosition(float songTime);
    // The scroll factor (a multiplier of kBaseSpeed, above 0) and the visual offset in seconds;
    // a tail not yet consumed takes its new length at once. Kept across Refresh.
    void SetScroll(float scrollFactor, float visualOffset);
    float ScrollFactor() const { return _scrollFactor; }
    // Starts the tail's consumption; only once per Refresh.
    void StartCrunchNote();
    void StopCrunchNote() { crunching = false; }
    // Shows the hit look.
    void KillNote();

    // Ends a previous run; then, for an opponent's arrow or any arrow with `isAutoPlay`, starts the
    // automatic play.
    void StartAutoPlay();
    // Ends the running automatic play, if any, without releasing anything.
    void StopAutoPlay() { _autoPlay = AutoPlay::Off; }
    // One step of the automatic play, made at the end of every frame: press once the arrow has
    // reached the hit line, then release when the tap's 0.1 s are up or the tail is consumed.
    void CheckAutoPlay();

    const GenNoteTM* noteInfo() const { return _noteInfo; }
    FlyingDirection flyingDirection() const { return _flyingDirection; }
    bool isGhostNote() const { return _isGhostNote; }
    bool isLongNote() const { return _isLongNote; }
    bool isSendDown() const { return _isSendDown; }
    bool firstCheck() const { return _firstCheck; }
    bool isFinished() const { return _isFinished; }
    bool IsAutoPlaying() const { return _autoPlay != AutoPlay::Off; }
    // The key the automatic play presses: the note's code, plus 4 for an opponent's arrow.
    int Key() const;
    // The tail's height (0 without a tail).
    float TailLength() const;

    // For ComponentFactory (see RegisterLaneComponents).
    static void RegisterType();

protected:
    // Makes the parts the template left out.
    void Awake() override;

private:
    enum class AutoPlay : std::uint8_t { Off, Waiting, HoldingTap, HoldingLong };

    float NoteLength() const;
    // Puts the end cap at the far end of a tail `length` long.
    void PlaceTailEnd(float length);
    bool ReachedHitLine() const { return _reachedHitTime; }
    // Sizes the tail of a long note for the scroll factor, trailing behind the arrow.
    void SizeTail();
    void Release();

    const GenNoteTM* _noteInfo = nullptr;
    FlyingDirection _flyingDirection = FlyingDirection::TopDown;
    bool _isGhostNote = false;
    bool _isLongNote = false;
    bool _isSendDown = false;
    bool _firstCheck = false;
    bool _isFinished = false;
    bool _reachedHitTime = false;  // the song time has come to the note's (not shifted by the offset)
    float _scrollFactor = 1.0f;
    float _visualOffset = 0.0f;
    AutoPlay _autoPlay = AutoPlay::Off;
    double _releaseAt = 0.0;  // game time at which a tap's press ends
};

}  // namespace bopper
