// VerticalLayoutGroup: stacks the active child rectangles of its object from the top down, inside
// the padding and `spacing` apart, each aligned left, centre or right within the width (or
// stretched to it when it controls the children's width). With fitHeight it sets its own height
// to what the children need (a scroll view's content then grows with its list). The group owns
// its children's anchors (pinned to its top-left corner), their positions, and their widths when
// it controls them; their heights are theirs. It needs a RectTransform on its own object.
//
// Layout() lays out at once. Each frame, after Update, routines and tweens (on the engine's tween
// phase, before drawing), it lays out again only when something changed: a child added, removed,
// reordered, activated or deactivated, a child's rectangle edited, its own size or its settings.
// The check walks the children without allocating. A group whose height changes lays out the
// group above it at once, so nested lists settle in one frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/Lifetime.h"
#include "engine/render/Vector2.h"

#include <vector>

namespace bopper {

class RectTransform;
class SceneObject;

class VerticalLayoutGroup : public Component {
public:
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
        friend constexpr bool operator==(const Padding&, const Padding&) = default;
    };
    enum class ChildAlignment { Left, Center, Right };

    Padding padding;
    float spacing = 0.0f;
    ChildAlignment childAlignment = ChildAlignment::Left;
    // Children are as wide as the group less its left and right padding.
    bool controlChildWidth = false;
    // The group's height becomes the children's heights, the spacing between them and the padding.
    bool fitHeight = false;

    // Lays out now.
    void Layout();
    // Lays out only if something changed since the last layout; true when it did.
    bool LayoutIfChanged();
    // The height the children need, padding included, as of the last layout.
    float PreferredHeight() const { return _preferredHeight; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // What the last layout saw of one child: any difference means it must run again.
    struct ChildState {
        const SceneObject* object = nullptr;
        RectTransform* rect = nullptr;
        LivenessToken rectAlive;
        bool active = false;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    };
    struct Settings {
        Padding padding;
        float spacing = 0.0f;
        ChildAlignment childAlignment = ChildAlignment::Left;
        bool controlChildWidth = false;
        bool fitHeight = false;
        // Its own size: the width places the children, the height is checked against fitHeight's.
        Vector2 size;
        friend constexpr bool operator==(const Settings&, const Settings&) = default;
    };

    Settings Current(const RectTransform& own) const;
    bool Changed(const RectTransform& own) const;
    void Arrange(RectTransform& own);
    void Remember(const RectTransform& own);
    void WarnNoRect(const char* caller) const;
    // The late step on the engine's tween phase.
    void LateStep() { LayoutIfChanged(); }

    std::vector<ChildState> _seen;
    Settings _settings;
    float _preferredHeight = 0.0f;
    bool _laidOut = false;
    bool _inLayout = false;
};

}  // namespace bopper
