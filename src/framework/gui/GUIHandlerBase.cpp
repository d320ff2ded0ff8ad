// GUIHandlerBase: making, linking, showing and hiding one screen, with its animations.
#include "framework/gui/GUIHandlerBase.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/ClipPlayer.h"
#include "engine/resources/Templates.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/gui/GUIAnimation.h"
#include "framework/gui/GUIBase.h"
#include "framework/gui/GUIManagerBase.h"

#include <algorithm>
#include <stdexcept>

namespace GFramework::GUI {
namespace {

using bopper::SceneObject;
using bopper::Vector3;

// An element's place: our rectangles are placed by their anchored position, so that is the
// position an animation moves (z stays the transform's).
Vector3 PositionOf(SceneObject& child) {
    // The rectangle is used without a null test: callers pass children gathered by
    // CollectChildren, which keeps only those that have one.
    const auto* rect = child.GetComponent<bopper::RectTransform>();
    return {rect->anchoredPosition.x, rect->anchoredPosition.y, child.GetTransform().localPosition.z};
}

// The inverse of PositionOf, under the same precondition: {30, 40, 5} sets the anchored position
// to (30, 40) and the transform's z to 5.
void Place(SceneObject& child, Vector3 position) {
    auto* rect = child.GetComponent<bopper::RectTransform>();
    rect->anchoredPosition = {position.x, position.y};
    child.GetTransform().localPosition.z = position.z;
}

}  // namespace

// The token is asked before guiObject is dereferenced, because the pointer stays set when
// something else destroys the screen. A screen set by the scene has no token until InitExc takes
// it in, so this is false for it until then.
bool GUIHandlerBase::ScreenExists() const {
    return guiObject && _guiAlive.IsAlive() && !guiObject->IsDestroyRequested();
}

// The second case covers a screen set by the scene and not yet taken in, for which ScreenExists is
// still false. Once `_adopted` is set, only a living screen is linked again.
void GUIHandlerBase::OnEnable() {
    if (gui && (ScreenExists() || (!_adopted && guiObject))) Link();
}

void GUIHandlerBase::OnDestroy() {
    // The back pointer is cleared only while it still names this handler, since another handler
    // may have linked the screen meanwhile.
    if (ScreenExists() && gui && gui->handler == this) gui->handler = nullptr;
    if (GUIManagerBase* manager = GUIManagerBase::instance()) manager->Forget(*this);
}

void GUIHandlerBase::Link() {
    if (gui->handler && gui->handler != this) gui->handler = nullptr;
    // Emptying the lists first keeps each hook registered once when OnEnable links the same screen
    // again. It also drops listeners added from elsewhere, so those have to be added after
    // linking.
    onBeginShowing.Clear();
    onEndShowing.Clear();
    onBeginHidding.Clear();
    onEndHidding.Clear();
    gui->handler = this;
    onBeginShowing.Add(gui->Listener<&GUIBase::OnBeginShowing>());
    onEndShowing.Add(gui->Listener<&GUIBase::OnEndShowing>());
    onBeginHidding.Add(gui->Listener<&GUIBase::OnBeginHidding>());
    onEndHidding.Add(gui->Listener<&GUIBase::OnEndHidding>());
}

void GUIHandlerBase::InitExc() {
    SceneObject* made = nullptr;
    try {
        // Taken only once: after this screen is destroyed `_adopted` stays true, and the next Init
        // goes to the template branch.
        if (!_adopted && guiObject) {
            // A screen the scene made itself: taken as it is, under its own parent.
            _adopted = true;
            made = guiObject;
            rootGUI = guiObject->Parent();
        } else {
            guiObject = nullptr;
            if (!guiPrefabObj) throw std::runtime_error("the screen '" + guiName + "' has no template");
            if (!templates || !assets) throw std::runtime_error("the screen '" + guiName + "' has no template loader or asset store");
            bopper::SceneManager& scenes = GetSceneManager();
            // Handlers share one "GUIRoot": the first to need it creates it, later ones find it.
            rootGUI = scenes.Find("GUIRoot");
            if (!rootGUI) rootGUI = &scenes.CreateObject("GUIRoot");
            made = templates->Instantiate(*guiPrefabObj, scenes, rootGUI, *assets);
            if (!made) throw std::runtime_error("the template of the screen '" + guiName + "' could not be made");
        }
        GUIBase* found = made->GetComponentInChildren<GUIBase>(true);
        if (!found) {
            // Removes a half-made template screen. For a screen taken from the scene `made` equals
            // guiObject, so it is left in place; in the template branch guiObject was set to null
            // above, so the two differ.
            if (!_adopted || made != guiObject) GetSceneManager().Destroy(*made);
            throw std::runtime_error("the screen '" + guiName + "' has no GUIBase");
        }
        guiObject = made;
        _guiAlive = made->Token();
        gui = found;
        Link();
        // Our canvases draw over the whole screen: `guiCamera` has nothing to set on them.
        guiCanvas = made->GetComponentInChildren<bopper::Canvas>(true);
    } catch (const std::exception& error) {
        guiObject = nullptr;
        gui = nullptr;
        guiCanvas = nullptr;
        _guiAlive = {};
        bopper::Log::Error(std::string("Error:") + error.what());
    }
}

bool GUIHandlerBase::Init() {
    // The status alone is not enough, because the screen may have been destroyed from outside
    // while the status still says Ready or later.
    if (status > GUIStatus::Invalid && ScreenExists()) return true;
    try {
        status = GUIStatus::Invalid;
        InitExc();
        // InitExc logs its own failures and does not rethrow them, so the missing screen is the
        // sign of failure; the status is then still the Invalid set above.
        if (!ScreenExists()) return false;
        status = GUIStatus::Ready;
        // Has to happen before any animation runs, since these values are the rest pose that every
        // scripted step is computed from and returns to.
        RecordChildren();
        if (guiAnimType == GUIAnimationType::AnimationClip && gui->animController) {
            // RunGUIAnimation plays the clips by these same two names, so they must be changed
            // together.
            gui->animController->AddClip(showAnimClip, "showAnimClip");
            gui->animController->AddClip(hideAnimClip, "hideAnimClip");
        }
        return true;
    } catch (const std::exception& error) {
        status = GUIStatus::Invalid;
        bopper::Log::Error("Init GUI panel - Init " + TypeName() + "Exception - " + error.what());
        return false;
    }
}

void GUIHandlerBase::CollectChildren(std::vector<SceneObject*>& into) const {
    into.clear();
    if (!guiCanvas) return;
    for (SceneObject* child : guiCanvas->GetSceneObject().Children())
        if (child->GetComponent<bopper::RectTransform>()) into.push_back(child);
}

// Fills three parallel lists: entry i of each belongs to the i-th child CollectChildren returns.
// They are emptied first because a screen can be made again after a Destroy.
void GUIHandlerBase::RecordChildren() {
    oPosition.clear();
    oEulerAngles.clear();
    oScale.clear();
    std::vector<SceneObject*> children;
    CollectChildren(children);
    for (SceneObject* child : children) {
        oPosition.push_back(PositionOf(*child));
        oEulerAngles.push_back(child->GetTransform().localRotation);
        oScale.push_back(child->GetTransform().localScale);
    }
}

bool GUIHandlerBase::Show(const GUIParameter& parameter) {
    // Makes the screen on first use and after it was destroyed. If that fails the status is
    // Invalid, so the range test below logs and returns false.
    if (status == GUIStatus::Invalid || !ScreenExists()) Init();
    if (status < GUIStatus::Ready || status > GUIStatus::Hidden) {
        bopper::Log::Error("Invalid status!");
        return false;
    }
    switch (status) {
        case GUIStatus::Showing:
        case GUIStatus::Showed: return true;
        case GUIStatus::Hiding: {
            // Read before the new routine starts, because RunGUIAnimation resets `_animating` at
            // its beginning. The stopped hide does not reach its ending, so onEndHidding is not
            // run and the screen is not deactivated.
            const double from = ReverseFrom();
            StopRoutine(hiddingGUI);
            status = GUIStatus::Showing;
            showingGUI = StartRoutine(RunGUIAnimation(true, showAnim, showCurve, parameter, from));
            return true;
        }
        default: break;
    }
    if (guiAnimType != GUIAnimationType::None) {
        // Set before the routine starts: RunGUIAnimation compares the status with its own
        // direction to notice that it has been turned round.
        status = GUIStatus::Showing;
        showingGUI = StartRoutine(RunGUIAnimation(true, showAnim, showCurve, parameter, 0.0));
        return true;
    }
    // Set before the screen and its listeners are called, so that a Show coming back to this
    // handler from them returns at once instead of starting over.
    status = GUIStatus::Showed;
    guiObject->SetActive(true);
    gui->Show(parameter);
    onBeginShowing.Invoke();
    onEndShowing.Invoke();
    return true;
}

void GUIHandlerBase::Hide(const GUIParameter& parameter) {
    if (!ScreenExists()) return;
    if (status < GUIStatus::Ready || status > GUIStatus::Hidden) {
        bopper::Log::Error("Invalid status!");
        return;
    }
    // Screens without animation come this way too: with guiAnimType None and hideAnim Direct the
    // routine runs straight to its ending. A screen already Hiding or Hidden matches neither
    // branch, so a repeated Hide changes nothing.
    if (status == GUIStatus::Ready || status == GUIStatus::Showed) {
        status = GUIStatus::Hiding;
        hiddingGUI = StartRoutine(RunGUIAnimation(false, hideAnim, hideCurve, parameter, 0.0));
    } else if (status == GUIStatus::Showing) {
        const double from = ReverseFrom();
        StopRoutine(showingGUI);
        status = GUIStatus::Hiding;
        hiddingGUI = StartRoutine(RunGUIAnimation(false, hideAnim, hideCurve, parameter, from));
    }
}

// Turns the fraction done into the fraction the reverse may skip. With a length of 0.5 s, 0.2 s
// after a start at offset 0, done is 0.4 and the result 0.6, so the reverse has 40% of its own
// length left. The children continue from the same place only if the two curves mirror each other.
// A length of 0 returns early, which avoids dividing by it.
double GUIHandlerBase::ReverseFrom() const {
    if (!_animating || _animLength <= 0.0) return 0.0;
    const double done = (_animOffset + GetTime().time - _animStart) / _animLength;
    return 1.0 - std::clamp(done, 0.0, 1.0);
}

void GUIHandlerBase::StartElementAnimations(const GUIParameter& parameter) {
    for (GUIAnimation* animation : guiObject->GetComponentsInChildren<GUIAnimation>(true))
        if (animation->autoPlay) animation->PlayGUIAnimation(parameter);
}

void GUIHandlerBase::ForceEndElementAnimations() {
    // Ends the animations whatever their autoPlay says, unlike the start, which plays only those
    // with autoPlay set.
    for (GUIAnimation* animation : guiObject->GetComponentsInChildren<GUIAnimation>(true)) animation->ForceEndAnim();
}

// One routine for both directions: begin hooks, then the scripted or clip animation, then end
// hooks and the final status. The curve and parameter are taken by value because the routine
// outlives the call that started it, and references to the caller's objects could dangle after the
// first wait.
bopper::Routine GUIHandlerBase::RunGUIAnimation(bool isShowing, GUIAnimShowHide kind, bopper::AnimationCurve curve,
                                                GUIParameter parameter, double startAt) {
    if (!ScreenExists()) co_return;
    const GUIStatus running = isShowing ? GUIStatus::Showing : GUIStatus::Hiding;
    // A routine stopped halfway leaves this true; clearing it makes ReverseFrom answer 0 until
    // this run's own animation begins.
    _animating = false;
    if (isShowing) {
        guiObject->SetActive(true);
        gui->Show(parameter);
        onBeginShowing.Invoke();
        if (status != running || !ScreenExists()) co_return;  // a listener turned it round
        StartElementAnimations(parameter);
    } else {
        onBeginHidding.Invoke();
        // A listener may have called Show, which moves the status to Showing and starts its own
        // routine; this one must then leave the screen alone.
        if (status != running || !ScreenExists()) co_return;
    }

    std::vector<SceneObject*> children;
    float duration = 0.0f;
    if (kind != GUIAnimShowHide::Direct) {
        if (curve.Length() < 2) co_return;
        duration = curve.Duration();
        CollectChildren(children);
    }

    // The lists are indexed together below, so the counts have to agree. If children were added or
    // removed since the screen was made, the movement is skipped and the run goes on to its
    // ending.
    if (guiAnimType == GUIAnimationType::Scripting && kind != GUIAnimShowHide::Direct &&
        children.size() == oPosition.size()) {
        const bopper::Vector2 screen = guiCanvas ? guiCanvas->Size() : bopper::Vector2{1920.0f, 1080.0f};
        // The offset at a curve value of 1: a full canvas width or height for moves, 90 on one
        // axis for turns. Zoom uses no offset.
        Vector3 offset{};
        switch (kind) {
            case GUIAnimShowHide::MoveHorizontal: offset = {screen.x, 0.0f, 0.0f}; break;
            case GUIAnimShowHide::MoveVertical: offset = {0.0f, screen.y, 0.0f}; break;
            case GUIAnimShowHide::RotateX: offset = {90.0f, 0.0f, 0.0f}; break;
            case GUIAnimShowHide::RotateY: offset = {0.0f, 90.0f, 0.0f}; break;
            case GUIAnimShowHide::RotateZ: offset = {0.0f, 0.0f, 90.0f}; break;
            default: break;
        }
        // The first key need not lie at time 0: if it is at 0.5, a t of 0.2 reads the curve at
        // 0.7.
        const float firstKey = curve.Keys().front().time;
        // Each step starts from the recorded pose, not the current one, so steps do not add up.
        // For moves and turns 0 is the rest pose: a child at x 100 on a canvas 1920 wide stands at
        // 580 for a value of 0.25. For Zoom the value is a factor, so 1 is the rest pose.
        auto apply = [&](float value) {
            for (std::size_t i = 0; i < children.size(); ++i) {
                SceneObject& child = *children[i];
                switch (kind) {
                    case GUIAnimShowHide::MoveHorizontal:
                    case GUIAnimShowHide::MoveVertical: Place(child, oPosition[i] + offset * value); break;
                    case GUIAnimShowHide::RotateX:
                    case GUIAnimShowHide::RotateY:
                    case GUIAnimShowHide::RotateZ:
                        child.GetTransform().localRotation = oEulerAngles[i] + offset * value;
                        break;
                    case GUIAnimShowHide::Zoom: child.GetTransform().localScale = oScale[i] * value; break;
                    default: break;
                }
            }
        };
        _animating = true;
        _animStart = GetTime().time;
        _animLength = duration;
        // A startAt of 0.6 with a duration of 0.5 s gives an offset of 0.3 s, leaving 0.2 s to
        // play.
        _animOffset = startAt * duration;
        for (;;) {
            // Time is taken from the clock rather than counted in steps, so a late step skips
            // ahead and does not lengthen the animation.
            const double t = _animOffset + (GetTime().time - _animStart);
            if (t >= duration) break;
            apply(curve.Evaluate(firstKey + static_cast<float>(t)));
            co_await bopper::Seconds{kStepSeconds};
            // The screen can be destroyed during the wait, which would leave the pointers in
            // `children` dangling; test before touching them again.
            if (!ScreenExists()) {
                _animating = false;
                co_return;
            }
        }
        // Both directions end at the recorded pose, whatever the curve's last value. After a hide
        // no wait follows before the screen is deactivated, unless a listener shows it again, so
        // the next show finds the children at rest.
        for (std::size_t i = 0; i < children.size(); ++i) {
            Place(*children[i], oPosition[i]);
            children[i]->GetTransform().localRotation = oEulerAngles[i];
            children[i]->GetTransform().localScale = oScale[i];
        }
    } else if (guiAnimType == GUIAnimationType::AnimationClip) {
        const bopper::AnimationClip* clip = isShowing ? showAnimClip : hideAnimClip;
        if (gui->animController && clip) {
            gui->animController->Play(isShowing ? "showAnimClip" : "hideAnimClip");
            _animating = true;
            _animStart = GetTime().time;
            _animLength = clip->Length();
            _animOffset = startAt * _animLength;
            // A turned-round clip skips its first part: with a length of 1 s and startAt 0.6 the
            // player advances 0.6 s and the wait below is 0.4 s.
            if (_animOffset > 0.0) gui->animController->Advance(_animOffset);
            co_await bopper::Seconds{_animLength - _animOffset};
            if (!ScreenExists()) {
                _animating = false;
                co_return;
            }
        }
    }
    _animating = false;

    if (isShowing) {
        // Listeners run while the status is still Showing. If one calls Hide, the status becomes
        // Hiding, and the test below keeps Showed from overwriting it.
        onEndShowing.Invoke();
        if (status == running) status = GUIStatus::Showed;
        co_return;
    }
    onEndHidding.Invoke();
    // A Show called by an onEndHidding listener has already started a new run, so the screen must
    // not be deactivated under it.
    if (status != running || !ScreenExists()) co_return;
    ForceEndElementAnimations();
    if (!gui->selfHide) gui->Hide(parameter);
    guiObject->SetActive(false);
    // Set before DoDestroy, which reads it to decide whether a later Show may keep the screen.
    status = GUIStatus::Hidden;
    if (hideAction == GUIHideAction::Destroy) DoDestroy();
}

void GUIHandlerBase::DoDestroy() {
    if (!ScreenExists()) return;
    // Passes on whether the screen is hidden now. Only then can a Show during the delay save it; a
    // screen destroyed in another status goes regardless.
    StartRoutine(DestroyLater(status == GUIStatus::Hidden));
}

bopper::Routine GUIHandlerBase::DestroyLater(bool wasHidden) {
    co_await bopper::Seconds{kDestroyDelay};
    if (!ScreenExists()) co_return;
    // Shown again while it waited: the screen stays.
    if (wasHidden && status != GUIStatus::Hidden) co_return;
    // Everything tied to the old screen is cleared together with it. The Invalid status makes the
    // next Show run Init, which builds a new screen and records its children afresh.
    GetSceneManager().Destroy(*guiObject);
    guiObject = nullptr;
    gui = nullptr;
    guiCanvas = nullptr;
    _guiAlive = {};
    oPosition.clear();
    oEulerAngles.clear();
    oScale.clear();
    status = GUIStatus::Invalid;
}

}  // namespace GFramework::GUI
