// VerticalLayoutGroup: stacking the children, fitting its height, and the cheap check for changes.
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace bopper {
namespace {

// Places child rectangles by writing their anchors and positions, then keeps a snapshot of
// everything it read or wrote. The tween phase calls LayoutIfChanged, which compares the children
// and settings with that snapshot and runs Arrange only on a difference; Layout skips the
// comparison. Arrange settles nested groups before stacking, takes the snapshot last, and passes a
// changed height up to the parent's group. The _inLayout flag keeps these calls down and up the
// hierarchy from re-entering a group that is still arranging.
float AlignmentFactor(VerticalLayoutGroup::ChildAlignment alignment) {
    switch (alignment) {
        case VerticalLayoutGroup::ChildAlignment::Left: return 0.0f;
        case VerticalLayoutGroup::ChildAlignment::Center: return 0.5f;
        case VerticalLayoutGroup::ChildAlignment::Right: return 1.0f;
    }
    return 0.0f;
}

// An active, enabled group on `object`, if any.
VerticalLayoutGroup* GroupOn(const SceneObject& object) {
    VerticalLayoutGroup* group = object.GetComponent<VerticalLayoutGroup>();
    return group && group->IsActiveAndEnabled() ? group : nullptr;
}

}  // namespace

void VerticalLayoutGroup::WarnNoRect(const char* caller) const {
    Log::Warning(std::string("[VerticalLayoutGroup] | ") + caller + " | " + GetSceneObject().Name() +
                 " | no RectTransform, nothing laid out");
}

void VerticalLayoutGroup::OnEnable() {
    if (!GetSceneObject().GetComponent<RectTransform>()) WarnNoRect("OnEnable");
    // Edits made while disabled were not followed, so the old snapshot is dropped and the next
    // check lays out whatever it finds.
    _laidOut = false;
    GetEngine().tweenPhase.Add(Listener<&VerticalLayoutGroup::LateStep>());
}

void VerticalLayoutGroup::OnDisable() { GetEngine().tweenPhase.Remove(Listener<&VerticalLayoutGroup::LateStep>()); }

void VerticalLayoutGroup::Layout() {
    if (_inLayout) return;
    RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    if (!own) {
        WarnNoRect("Layout");
        return;
    }
    Arrange(*own);
}

bool VerticalLayoutGroup::LayoutIfChanged() {
    if (_inLayout) return false;
    RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
    // A missing rectangle is passed over silently here, because this runs on every tween phase and
    // a warning would repeat each time.
    if (!own || !Changed(*own)) return false;
    Arrange(*own);
    return true;
}

VerticalLayoutGroup::Settings VerticalLayoutGroup::Current(const RectTransform& own) const {
    return {padding, spacing, childAlignment, controlChildWidth, fitHeight, own.Size()};
}

bool VerticalLayoutGroup::Changed(const RectTransform& own) const {
    if (!_laidOut || !(Current(own) == _settings)) return true;
    const std::vector<SceneObject*>& children = GetSceneObject().Children();
    if (children.size() != _seen.size()) return true;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const SceneObject& child = *children[i];
        const ChildState& seen = _seen[i];
        if (&child != seen.object || child.IsActiveSelf() != seen.active) return true;
        if (seen.rect) {
            const RectTransform& r = *seen.rect;
            // The liveness test must stay first: it stops the chain before any field of a
            // destroyed rectangle is read. The child above is compared by address only, so a stale
            // pointer in the snapshot is not followed.
            if (!seen.rectAlive.IsAlive() || r.anchorMin != seen.anchorMin || r.anchorMax != seen.anchorMax ||
                r.pivot != seen.pivot || r.sizeDelta != seen.sizeDelta || r.anchoredPosition != seen.anchoredPosition)
                return true;
        } else if (seen.active && child.GetComponent<RectTransform>()) {
            return true;  // a rectangle was added to a child that had none
        }
    }
    return false;
}

void VerticalLayoutGroup::Arrange(RectTransform& own) {
    // A nested group whose height changes below calls LayoutIfChanged on this one; the flag makes
    // that call return at once, and the stacking that follows reads the new height anyway.
    _inLayout = true;
    const SceneObject& object = GetSceneObject();
    // Nested groups settle their heights first: this group stacks them.
    for (const SceneObject* child : object.Children()) {
        if (!child->IsActiveSelf()) continue;
        if (VerticalLayoutGroup* nested = GroupOn(*child)) nested->LayoutIfChanged();
    }

    const float available = own.Size().x - padding.left - padding.right;
    const float align = AlignmentFactor(childAlignment);
    float y = padding.top;
    int placed = 0;
    for (const SceneObject* child : object.Children()) {
        if (!child->IsActiveSelf()) continue;
        RectTransform* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        if (controlChildWidth) rect->sizeDelta.x = available;
        // With both anchors on one point the parent's size adds nothing, so sizeDelta is the
        // child's full size when it is read below.
        rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
        const float w = rect->sizeDelta.x;
        const float h = rect->sizeDelta.y;
        const float x = padding.left + align * (available - w);
        // The position is that of the pivot, with y negative downwards. With available 180, left
        // padding 10, centre alignment and y = 10, a 100 by 40 child with pivot (0.5, 0.5) gets x
        // = 10 + 0.5 * 80 = 50 and lands at (100, -30).
        rect->anchoredPosition = {x + rect->pivot.x * w, -(y + (1.0f - rect->pivot.y) * h)};
        y += h + spacing;
        ++placed;
    }
    // Each placed child added a spacing after itself, so the last one is taken off again; with no
    // child placed only the padding remains.
    _preferredHeight = (placed > 0 ? y - spacing : padding.top) + padding.bottom;

    bool heightChanged = false;
    if (fitHeight) {
        // sizeDelta is what the height adds to the part of the parent the anchors span.
        const float spanned = RectTransform::ParentCanvasRect(object).height * (own.anchorMax.y - own.anchorMin.y);
        // Anchors spanning a whole 600-high parent with 400 needed give -200; anchors on one
        // height span 0 and give 400.
        const float want = _preferredHeight - spanned;
        heightChanged = own.sizeDelta.y != want;
        own.sizeDelta.y = want;
    }
    if (controlChildWidth) {
        // Nested groups lay their own children out on the widths just given.
        for (const SceneObject* child : object.Children()) {
            if (!child->IsActiveSelf()) continue;
            if (VerticalLayoutGroup* nested = GroupOn(*child)) nested->LayoutIfChanged();
        }
    }
    // Taken after the last write, so the group's own changes do not look like edits on the next
    // check.
    Remember(own);
    _inLayout = false;

    // This comes after the flag is cleared, because the outer group may set a new width here and
    // call back into LayoutIfChanged, which has to be able to run. If the outer group is itself
    // arranging, its own flag turns the call away.
    if (heightChanged && object.Parent()) {
        if (VerticalLayoutGroup* outer = GroupOn(*object.Parent())) outer->LayoutIfChanged();
    }
}

void VerticalLayoutGroup::Remember(const RectTransform& own) {
    _settings = Current(own);
    _seen.clear();
    for (const SceneObject* child : GetSceneObject().Children()) {
        ChildState state;
        state.object = child;
        state.active = child->IsActiveSelf();
        state.rect = child->GetComponent<RectTransform>();
        if (state.rect) {
            const RectTransform& r = *state.rect;
            state.rectAlive = r.Token();
            state.anchorMin = r.anchorMin;
            state.anchorMax = r.anchorMax;
            state.pivot = r.pivot;
            state.sizeDelta = r.sizeDelta;
            state.anchoredPosition = r.anchoredPosition;
        }
        _seen.push_back(state);
    }
    _laidOut = true;
}

}  // namespace bopper
