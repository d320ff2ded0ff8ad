// MenuScreenCheck: what the menu screens' layout tests look at — the screen shapes (16:9, and
// 19.5:9 with a notch and a home bar), whether named elements lie inside the safe area, whether
// any two buttons overlap, and, drawn offscreen, whether the focus ring is round the focused
// button in the ring's own gold.
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bopper::menu_check {

struct Shape {
    const char* name;
    int width, height;
    Rect safe;  // screen pixels, origin at the lower left
};
inline const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> shapes = {
        {"16:9", 1920, 1080, {0.0f, 0.0f, 1920.0f, 1080.0f}},
        {"19.5:9 notch", 2340, 1080, {132.0f, 63.0f, 2340.0f - 132.0f - 100.0f, 1080.0f - 63.0f}},
    };
    return shapes;
}

inline Rect RectOf(const SceneObject& o) { return o.GetComponent<RectTransform>()->CanvasRect(); }
inline bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
inline bool Inside(const Rect& r, const Rect& safe) {
    return r.x >= safe.x - 0.5f && r.y >= safe.y - 0.5f && r.x + r.width <= safe.x + safe.width + 0.5f &&
           r.y + r.height <= safe.y + safe.height + 0.5f;
}

// The showing buttons under `root` (with their rectangles), in hierarchy order.
inline std::vector<const SceneObject*> Buttons(const SceneObject& root) {
    std::vector<const SceneObject*> found;
    std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
        if (!o.IsActiveInHierarchy()) return;
        if (o.GetComponent<Button>() && o.GetComponent<RectTransform>()) found.push_back(&o);
        for (const SceneObject* child : o.Children()) collect(*child);
    };
    collect(root);
    return found;
}

// Every named element under `root` shows inside `safe`, and no two showing buttons overlap.
inline void ExpectLaidOut(const SceneObject& root, const Rect& safe, const std::vector<std::string>& named) {
    for (const std::string& path : named) {
        const SceneObject* o = root.FindChild(path);
        if (!o) {
            ADD_FAILURE() << "no " << path;
            continue;
        }
        EXPECT_TRUE(o->IsActiveInHierarchy()) << path << " is not showing";
        EXPECT_TRUE(Inside(RectOf(*o), safe)) << path << " reaches outside the safe area";
    }
    const std::vector<const SceneObject*> buttons = Buttons(root);
    EXPECT_FALSE(buttons.empty());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Rect r = RectOf(*buttons[i]);
        EXPECT_TRUE(Inside(r, safe)) << buttons[i]->Name();
        for (std::size_t j = i + 1; j < buttons.size(); ++j)
            EXPECT_FALSE(Overlap(r, RectOf(*buttons[j]))) << buttons[i]->Name() << " / " << buttons[j]->Name();
    }
}

// Drawn into `target`: the ring's rectangle holds the element's, and just left of the element the
// ring's gold shows (not whatever lies behind).
inline bool RingAround(Engine& engine, OffscreenTarget& target, SdlRenderBackend& backend, const SceneObject& element,
                       const Image& ring) {
    RenderList list;
    list.Build(engine, target.Width(), target.Height());
    backend.Draw(list);
    const Image* face = element.GetComponent<Image>();
    const DrawCommand* drawnRing = list.Find(ring);
    const DrawCommand* drawn = face ? list.Find(*face) : nullptr;
    if (!drawnRing || !drawn) return false;
    const Rect r = drawnRing->Bounds(), b = drawn->Bounds();
    const auto pixel = target.PixelAt(static_cast<int>(b.x - 3.0f), static_cast<int>(b.Center().y));
    const bool gold = std::abs(pixel.r - 255) < 14 && std::abs(pixel.g - 209) < 16 && std::abs(pixel.b - 59) < 16;
    return r.x < b.x && r.y < b.y && r.x + r.width > b.x + b.width && r.y + r.height > b.y + b.height && gold;
}

}  // namespace bopper::menu_check
