// SafeArea: the screen's safe area as anchors, and the shared record the platform writes.
#include "engine/ui/SafeArea.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace bopper {
namespace {

// Keeps one safe area for the whole process as fractions of the screen, and stretches each
// component's rectangle over it through the anchors. Reports and resets go through Publish, which
// raises the version only when the fractions change. A component remembers the version it last
// fitted, so Update lays it out again only after a change.
struct ScreenSafeArea {
    Rect normalized{0.0f, 0.0f, 1.0f, 1.0f};
    Vector2 screenSize{0.0f, 0.0f};
    // Starts at 1 so that a new component (which has fitted version 0) always fits once.
    std::uint64_t version = 1;
};

ScreenSafeArea& Shared() {
    static ScreenSafeArea area;
    return area;
}

void Publish(Rect normalized) {
    ScreenSafeArea& shared = Shared();
    if (shared.normalized == normalized) return;
    shared.normalized = normalized;
    ++shared.version;
}

std::string Describe(Rect r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + ", " +
           std::to_string(r.height) + ")";
}

}  // namespace

void SafeArea::SetScreenSafeArea(Rect pixels, Vector2 screenSize) {
    // Negating the positive tests also refuses a NaN size, which would pass a plain "<= 0" check
    // and spoil the divisions below.
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f && std::isfinite(screenSize.x) && std::isfinite(screenSize.y))) {
        Log::Warning("[SafeArea] | SetScreenSafeArea | screen size " + std::to_string(screenSize.x) + " x " +
                     std::to_string(screenSize.y) + " has no area, safe area unchanged");
        return;
    }
    // Edges are clamped rather than the size, so what lies off the screen is cut away: x -50 with
    // width 200 gives left 0 and right 150.
    const float left = std::clamp(pixels.x, 0.0f, screenSize.x);
    const float bottom = std::clamp(pixels.y, 0.0f, screenSize.y);
    const float right = std::clamp(pixels.x + pixels.width, 0.0f, screenSize.x);
    const float top = std::clamp(pixels.y + pixels.height, 0.0f, screenSize.y);
    // NaN fails these tests too.
    if (!(right > left && top > bottom)) {
        Log::Warning("[SafeArea] | SetScreenSafeArea | " + Describe(pixels) + " leaves nothing of the screen, " +
                     "safe area unchanged");
        return;
    }
    Shared().screenSize = screenSize;
    // On a 1000 x 2000 screen, (0, 100, 1000, 1800) becomes (0, 0.05, 1, 0.9).
    Publish({left / screenSize.x, bottom / screenSize.y, (right - left) / screenSize.x, (top - bottom) / screenSize.y});
}

Vector2 SafeArea::ScreenSize() { return Shared().screenSize; }

void SafeArea::ResetScreenSafeArea() { Publish({0.0f, 0.0f, 1.0f, 1.0f}); }

Rect SafeArea::NormalizedSafeArea() { return Shared().normalized; }

void SafeArea::Fit() {
    RectTransform* rect = GetSceneObject().GetComponent<RectTransform>();
    if (!rect) {
        // Warns once per version, since the version is recorded even though nothing was fitted;
        // otherwise Update would retry every frame.
        if (_fitted != Shared().version)
            Log::Warning("[SafeArea] | Fit | " + GetSceneObject().Name() + " | no RectTransform to fit");
        _fitted = Shared().version;
        return;
    }
    const Rect area = Shared().normalized;
    rect->anchorMin = area.Min();
    rect->anchorMax = area.Max();
    // With no size or offset of its own, the rectangle equals the anchored span whatever the
    // pivot.
    rect->sizeDelta = {0.0f, 0.0f};
    rect->anchoredPosition = {0.0f, 0.0f};
    _fitted = Shared().version;
}

void SafeArea::Update() {
    if (_fitted != Shared().version) Fit();
}

}  // namespace bopper
