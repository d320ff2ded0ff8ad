// One arrow: its looks, its movement along the lane and its automatic play.
#include "match/FlyingArrow.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "variables/VisualState.h"

#include <algorithm>

namespace bopper {

using ember::vs2::VisualState;

namespace {

// Every distance of the lane geometry: a note helper's value × 1920 / 100, as single-precision.
float ToLaneUnits(float noteValue) { return noteValue * 1920.0f / 100.0f; }

// In lane units: a tail this short or shorter counts as used up, which hides its end cap and lets
// the automatic play release a long note.
constexpr float kTailConsumed = 0.01f;
// Slack in seconds for the release test, so that rounding in the sum of press time and hold time
// cannot keep a tap down for one more frame.
constexpr double kDueTolerance = 1e-9;

SceneObject& ChildOrNew(SceneObject& parent, const char* name) {
    if (SceneObject* found = parent.FindChild(name)) return *found;
    return parent.CreateChild(name);
}

}  // namespace

// The tail is settled first because the long-note switch is tied to its object. Whatever the
// template assigned is kept as it is: a switch it supplies gets no states or objects added here.
void FlyingArrow::Awake() {
    SceneObject& self = GetSceneObject();
    if (!_longBarRenderer) {
        SceneObject& tail = ChildOrNew(self, "Tail");
        _longBarRenderer = tail.GetComponent<SpriteRenderer>();
        if (!_longBarRenderer) {
            _longBarRenderer = &tail.AddComponent<SpriteRenderer>();
            _longBarRenderer->drawMode = SpriteRenderer::DrawMode::Sliced;
            _longBarRenderer->size = {1.0f, 0.0f};
        }
    }
    SceneObject& head = ChildOrNew(self, "Head");
    if (!head.GetComponent<SpriteRenderer>()) head.AddComponent<SpriteRenderer>().sortingOrder = 1;
    if (!_vsLongNote) {
        _vsLongNote = &self.AddComponent<VisualState>();
        _vsLongNote->stateNames = {"Tap", "Long", "Consuming"};
        _vsLongNote->AddActive(_longBarRenderer->GetSceneObject(), {false, true, true});
    }
    if (!_vsKilledNote) {
        _vsKilledNote = &self.AddComponent<VisualState>();
        _vsKilledNote->stateNames = {"Normal", "Hit"};
        _vsKilledNote->AddActive(head, {true, false});
    }
}

void FlyingArrow::Refresh(const GenNoteTM& info, FlyingDirection flyingDirection, bool isGhostNote) {
    _noteInfo = &info;
    _flyingDirection = flyingDirection;
    _isGhostNote = isGhostNote;
    _isLongNote = info.noteInfo->isLongNote();
    if (_vsLongNote) _vsLongNote->state(_isLongNote ? 1 : 0);
    if (_vsKilledNote) _vsKilledNote->state(0);
    crunching = false;
    _isSendDown = false;
    _firstCheck = false;
    _isFinished = false;

    _reachedHitTime = false;
    SizeTail();
    StartAutoPlay();
}

void FlyingArrow::SizeTail() {
    if (!_isLongNote || !_longBarRenderer) return;
    const float length = _sustainLengthOffset + NoteLength();
    _longBarRenderer->size.y = length;
    // The tail trails behind the arrow.
    Vector3& at = _longBarRenderer->GetTransform().localPosition;
    at.y = _flyingDirection == FlyingDirection::BottomUp ? -length / 2.0f : length / 2.0f;
    PlaceTailEnd(length);
}

void FlyingArrow::SetScroll(float scrollFactor, float visualOffset) {
    const bool resized = scrollFactor != _scrollFactor;
    _scrollFactor = scrollFactor > 0.0f ? scrollFactor : 1.0f;
    _visualOffset = visualOffset;
    if (resized && !crunching) SizeTail();
}

float FlyingArrow::NoteLength() const {
    return _noteInfo ? ToLaneUnits(_noteInfo->GetNoteLength(1.0f)) * _scrollFactor : 0.0f;
}

void FlyingArrow::UpdatePosition(float songTime) {
    if (!_noteInfo) return;
    // Due by the song time itself: the visual offset moves the picture, not the automatic press.
    _reachedHitTime = _noteInfo->GetDistance(songTime, 1.0f) >= 0.0f;
    d = ToLaneUnits(_noteInfo->GetDistance(songTime + _visualOffset, 1.0f)) * _scrollFactor;
    const bool topDown = _flyingDirection == FlyingDirection::TopDown;
    if (topDown || _flyingDirection == FlyingDirection::BottomUp) {
        Vector3& at = GetTransform().localPosition;
        at.x = 0.0f;
        at.y = topDown ? -d : d;
        if (crunching && d > 0.0f && _longBarRenderer) {
            // The tail stays anchored at the hit line and shrinks from there.
            l = _sustainLengthOffset + NoteLength();
            ld = l - d;
            _longBarRenderer->size.y = std::max(ld, 0.0f);
            const float middle = ld / 2.0f + d;
            _longBarRenderer->GetTransform().localPosition.y = topDown ? middle : -middle;
            PlaceTailEnd(ld);
        }
    }
    _firstCheck = true;
}

void FlyingArrow::PlaceTailEnd(float length) {
    if (!_tailEndRenderer) return;
    const bool bottomUp = _flyingDirection == FlyingDirection::BottomUp;
    // Local to the tail, whose middle is halfway along it.
    _tailEndRenderer->GetTransform().localPosition.y = (bottomUp ? -0.5f : 0.5f) * std::max(length, 0.0f);
    _tailEndRenderer->flipY = bottomUp;
    const bool shown = length > kTailConsumed;
    if (_tailEndRenderer->IsEnabled() != shown) _tailEndRenderer->SetEnabled(shown);
}

void FlyingArrow::StartCrunchNote() {
    // StopCrunchNote leaves this flag set, so a tail dropped halfway cannot start shrinking again
    // before the next Refresh.
    if (_isFinished) return;
    if (_vsLongNote) _vsLongNote->state(2);
    crunching = true;
    _isFinished = true;
}

void FlyingArrow::KillNote() {
    if (_vsKilledNote) _vsKilledNote->state(1);
}

int FlyingArrow::Key() const {
    const int code = _noteInfo ? _noteInfo->noteInfo->noteData : 0;
    return _isGhostNote ? code + 4 : code;
}

float FlyingArrow::TailLength() const { return _longBarRenderer ? _longBarRenderer->size.y : 0.0f; }

void FlyingArrow::StartAutoPlay() {
    StopAutoPlay();
    if (!_isGhostNote && !isAutoPlay) return;
    _autoPlay = AutoPlay::Waiting;
}

// Moves from Waiting to a press at the hit line, then to HoldingTap, which the clock ends, or
// HoldingLong, which comes back through the checks below each frame until the tail is used up.
void FlyingArrow::CheckAutoPlay() {
    if (_autoPlay == AutoPlay::Off) return;
    if (!OnMatchInAction || !OnMatchInAction.IsAlive()) {
        _autoPlay = AutoPlay::Off;
        return;
    }
    if (_autoPlay == AutoPlay::HoldingTap) {
        if (GetTime().time + kDueTolerance >= _releaseAt) Release();
        return;
    }
    if (!_firstCheck || !ReachedHitLine()) return;
    // A long note passes here every frame while held; the flag keeps its press to one.
    if (!_isSendDown) {
        _isSendDown = true;
        OnMatchInAction(*this, Key(), true);
        // The press may have stopped this arrow's play (another arrow took the key).
        if (_autoPlay == AutoPlay::Off) return;
    }
    if (!_isLongNote) {
        _autoPlay = AutoPlay::HoldingTap;
        // A tap pressed at 12.0 s is let go in the first step at or after 12.1 s.
        _releaseAt = GetTime().time + kTapHoldSeconds;
        return;
    }
    if (TailLength() > kTailConsumed) {
        _autoPlay = AutoPlay::HoldingLong;
        return;
    }
    Release();
}

void FlyingArrow::Release() {
    _autoPlay = AutoPlay::Off;
    // The delegate is copied and cleared before the call, so the release goes out once even if the
    // callback leads back to this arrow. Create sets it again for the next note.
    const MatchInAction action = OnMatchInAction;
    OnMatchInAction = MatchInAction();
    if (action && action.IsAlive()) action(*this, Key(), false);
}

void FlyingArrow::RegisterType() {
    using reflect::Field;
    // The arrow templates show their head and tail through sprite renderers.
    SpriteAtlas::RegisterSpriteRendererType();
    reflect::ComponentFactory::Register<FlyingArrow>("FlyingArrow", {
        Field("_vsLongNote", &FlyingArrow::_vsLongNote),
        Field("_vsKilledNote", &FlyingArrow::_vsKilledNote),
        Field("_longBarRenderer", &FlyingArrow::_longBarRenderer),
        Field("_tailEndRenderer", &FlyingArrow::_tailEndRenderer),
        Field("_sustainLengthOffset", &FlyingArrow::_sustainLengthOffset),
    });
}

}  // namespace bopper
