// Stages: the four stages' back pictures, floors and front details.
#include "Scenery.h"

#include "Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace artgen {
namespace {

// Paints each stage as three pictures, back, floor and front, in stage units with y upwards.
// DrawStage has MakeLayers size the canvases and fix their pivots, then hands them to the painting
// function chosen by name, and returns them in that order. Each painting function opens one
// Painter per layer, whose origin matches that layer's pivot. Shapes are laid from far to near, so
// the order of the fills decides what hides what. Scattered details come from fixed-seed Random
// objects, so adding or removing a draw changes whatever is drawn later from the same object.
const Rgba kInk = Hex(0x1A1626);

// A fixed-seed generator, so that every build scatters stars and windows the same way.
class Random {
public:
    // The whole sequence follows from this seed. Two objects with the same seed give the same
    // numbers, so separate scatters need different seeds.
    explicit Random(std::uint32_t seed) : _state(seed) {}
    float Next() {
        // The unsigned product wraps modulo 2^32, which is well defined and part of the generator.
        _state = _state * 1664525u + 1013904223u;
        // Drops the low eight bits, the least random ones in this kind of generator, and keeps 24,
        // which a float holds exactly. The result is from 0 up to but not including 1: seed 7
        // gives state 1025555898, then 4006077 / 16777216, about 0.239.
        return static_cast<float>((_state >> 8) & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    std::uint32_t _state;
};

constexpr float kW = 40.0f;      // every layer's width
constexpr float kBackH = 24.0f;  // the back picture's height (centred on its object)
constexpr float kFloorH = 8.0f;  // the floor hangs below its object
constexpr float kFrontH = 8.0f;
// Front pivot, as a share of the height from the bottom: 0.625 of 8 units leaves 5 below the
// origin and 3 above. MakeLayers and FrontPainter both use it, so the stored pivot and the drawing
// origin move together.
constexpr float kFrontPivot = 0.625f;
constexpr float kHorizon = -5.0f;  // where the floor's far edge lies, in the back picture's units

struct Layers {
    SpriteImage back, floor, front;
};

// Makes the canvases at 25 pixels a unit: 1000 by 600 for the back, 1000 by 200 for the floor and
// the front. The pivots must agree with the origins set in the three painter functions below, or
// the drawing shifts against its stage object.
Layers MakeLayers(const std::string& name) {
    const float ppu = kStagePixelsPerUnit;
    Layers l;
    l.back = {
        "Stage/" + name + "/Back", Pixmap(static_cast<int>(kW * ppu), static_cast<int>(kBackH * ppu)), {0.5f, 0.5f}};
    l.floor = {
        "Stage/" + name + "/Floor", Pixmap(static_cast<int>(kW * ppu), static_cast<int>(kFloorH * ppu)), {0.5f, 1.0f}};
    l.front = {"Stage/" + name + "/Front",
               Pixmap(static_cast<int>(kW * ppu), static_cast<int>(kFrontH * ppu)),
               {0.5f, kFrontPivot}};
    return l;
}

// Puts the origin at pixel (500, 300), the middle, so y runs from 12 at the top to -12 at the
// bottom. The Painter draws into the sprite's own pixels, so the Layers must outlive it.
Painter BackPainter(SpriteImage& s) {
    return Painter(s.pixels, kStagePixelsPerUnit,
                   {kW * 0.5f * kStagePixelsPerUnit, kBackH * 0.5f * kStagePixelsPerUnit});
}
// The origin is the middle of the top edge, so what shows on the floor has y from 0 down to -8.
Painter FloorPainter(SpriteImage& s) {
    return Painter(s.pixels, kStagePixelsPerUnit, {kW * 0.5f * kStagePixelsPerUnit, 0.0f});
}
// The origin lies (1 - 0.625) * 8 * 25 = 75 pixels below the top edge, because the pivot counts
// from the bottom and the pixels from the top. Visible y runs from 3 to -5.
Painter FrontPainter(SpriteImage& s) {
    return Painter(s.pixels, kStagePixelsPerUnit,
                   {kW * 0.5f * kStagePixelsPerUnit, (1.0f - kFrontPivot) * kFrontH * kStagePixelsPerUnit});
}

// Blends two gradients that meet at y = 3, where both give `middle`. The upper one reaches `top`
// at y = 12, the picture's edge; the lower one reaches `bottom` at the horizon and is clamped
// there, so everything below keeps one colour. At y = -1 the lower share is (-1 + 5) / 8 = 0.5.
void Sky(Painter& p, Rgba top, Rgba middle, Rgba bottom) {
    p.Fill(Box({0, 0}, {kW, kBackH}), [=](V2 q) {
        if (q.y > 3.0f) return Mix(middle, top, std::min(1.0f, (q.y - 3.0f) / 9.0f));
        return Mix(bottom, middle, std::min(1.0f, std::max(0.0f, (q.y - kHorizon) / (3.0f - kHorizon))));
    });
}

void Stars(Painter& p, std::uint32_t seed, int count, float minY) {
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        // Braces evaluate their items from left to right, so x takes the first draw and y the
        // second. Plain function arguments would not promise that order.
        const V2 at{r.Range(-kW / 2, kW / 2), r.Range(minY, kBackH / 2)};
        const float size = r.Range(0.04f, 0.12f);
        p.Fill(Circle(at, size), Hex(0xFFFFFF, r.Range(0.5f, 1.0f)));
        // Sizes lie between 0.04 and 0.12, so roughly a quarter of the stars also get a
        // four-pointed sparkle.
        if (size > 0.1f) p.Fill(Star(at, size * 3.0f, size * 0.5f, 4), Hex(0xFFFFFF, 0.6f));
    }
}

void Moon(Painter& p, V2 at, float radius) {
    // The halo goes first, fading to nothing at 2.6 radii, so that the disc covers its bright
    // centre.
    p.Fill(Circle(at, radius * 2.6f), Radial(at, radius * 2.6f, Hex(0xFFF6D8, 0.35f), Hex(0xFFF6D8, 0.0f)));
    p.Fill(Circle(at, radius), Linear(at + V2{0, radius}, Hex(0xFFFBEA), at - V2{0, radius}, Hex(0xF2E2B0)));
    // Crater offsets are in radii, so they keep their places at any size. The outermost reaches
    // about 0.62 of the radius and stays inside the disc.
    for (V2 c : {V2{-0.3f, 0.2f}, V2{0.35f, -0.3f}, V2{0.1f, 0.45f}})
        p.Fill(Circle(at + c * radius, radius * 0.16f), Hex(0xE4D29A, 0.8f));
}

// A range of rounded hills along `base`, their tops between `low` and `high`.
void Hills(Painter& p, std::uint32_t seed, float base, float low, float high, Rgba colour) {
    Random r(seed);
    // The outline starts and ends 6 units below `base` and one unit outside each side of the
    // picture, so the polygon closes below the ridge and its upright sides are out of view.
    std::vector<V2> points = {{-kW / 2 - 1, base - 6.0f}};
    for (float x = -kW / 2 - 1; x <= kW / 2 + 1.01f; x += 1.0f) points.push_back({x, r.Range(low, high)});
    points.push_back({kW / 2 + 1, base - 6.0f});
    // Smooth the ridge with a few averaging passes.
    for (int pass = 0; pass < 3; ++pass)
        for (std::size_t i = 2; i + 2 < points.size(); ++i)
            points[i].y = (points[i - 1].y + points[i].y * 2.0f + points[i + 1].y) / 4.0f;
    p.Fill(Polygon(points), Linear({0, high}, Shade(colour, 0.12f), {0, base}, Shade(colour, -0.15f)));
}

// Three overlapping triangles, each narrower than the one below. `height` is a scale, not the
// exact size: the last tier starts at 0.65 of it and rises 0.45 more, so a pine of height 4 has
// its tip 4.4 above its foot. The trunk goes first, so the lowest tier covers its top.
void Pine(Painter& p, V2 foot, float height, Rgba colour) {
    p.Fill(Box(foot + V2{0, height * 0.08f}, {height * 0.04f, height * 0.1f}), Shade(colour, -0.3f));
    for (int i = 0; i < 3; ++i) {
        const float y = foot.y + height * (0.15f + 0.25f * i);
        const float w = height * (0.33f - 0.08f * i);
        p.Fill(Polygon({{foot.x - w, y}, {foot.x + w, y}, {foot.x, y + height * 0.45f}}), colour);
    }
}

void ForestStage(Layers& l) {
    {
        Painter p = BackPainter(l.back);
        Sky(p, Hex(0x0B1030), Hex(0x2A2060), Hex(0x4A3A7A));
        Stars(p, 11, 140, -1.0f);
        Moon(p, {9.0f, 7.0f}, 1.8f);
        Hills(p, 3, kHorizon, 0.5f, 3.0f, Hex(0x22305A));
        // One generator serves both rows of pines and the fireflies, so changing the number of far
        // pines also moves everything scattered after them.
        Random r(5);
        for (int i = 0; i < 26; ++i)
            Pine(p, {r.Range(-20, 20), r.Range(-1.0f, 0.8f)}, r.Range(2.5f, 4.0f), Hex(0x1A2A4A));
        // This nearer ridge is painted between the two rows of pines, so it hides the feet of the
        // far ones while the next row stands in front of it.
        Hills(p, 4, kHorizon, -2.5f, -0.8f, Hex(0x173A3A));
        for (int i = 0; i < 30; ++i)
            Pine(p, {r.Range(-20, 20), r.Range(-3.6f, -2.4f)}, r.Range(3.0f, 5.0f), Hex(0x123030));
        // Covers y from -11.2 to -4.8, a dark ground that hides the lower part of the hills around
        // the horizon.
        p.Fill(Box({0, kHorizon - 3.0f}, {kW, 3.2f}), Hex(0x102A26));
        for (int i = 0; i < 24; ++i) {
            const V2 at{r.Range(-19, 19), r.Range(-4.5f, 3.0f)};
            p.Fill(Circle(at, 0.35f), Radial(at, 0.35f, Hex(0xF6FF8A, 0.6f), Hex(0xF6FF8A, 0.0f)));
            p.Fill(Circle(at, 0.07f), Hex(0xFBFFC8));
        }
    }
    {
        Painter p = FloorPainter(l.floor);
        // Reaches from 0.2 to -8.2, just past the canvas at both ends, so no edge of the ground
        // shows. The other stages' floors overshoot in the same way.
        p.Fill(Box({0, -4}, {kW, 4.2f}), Linear({0, 0}, Hex(0x24503A), {0, -8}, Hex(0x16301E)));
        p.Fill(Ellipse({0, -3.2f}, {13.0f, 2.4f}), Linear({0, -1}, Hex(0x6A5A3A), {0, -5.5f}, Hex(0x4A3A22)));
        p.Fill(Ellipse({0, -3.0f}, {11.0f, 1.7f}), Linear({0, -1.5f}, Hex(0x7A6A48), {0, -4.5f}, Hex(0x5A4A2E)));
        Random r(21);
        for (int i = 0; i < 90; ++i) {
            const V2 at{r.Range(-20, 20), r.Range(-7.8f, -0.2f)};
            // Keeps the grass off the middle of the path: a tuft at (5, -2) is dropped, one at (5,
            // -6) stays. Skipped tufts are not drawn again elsewhere, so fewer than 90 appear.
            if (std::fabs(at.x) < 12.0f && std::fabs(at.y + 3.0f) < 2.0f) continue;
            for (int b = -1; b <= 1; ++b) p.Fill(Capsule(at, at + V2{0.15f * b, 0.5f}, 0.06f, 0.01f), Hex(0x3A7A4A));
        }
        for (int i = 0; i < 8; ++i) {
            const V2 at{r.Range(-19, 19), r.Range(-7, -0.8f)};
            // Drops any mushroom in the middle 24 units, whatever its depth, so of the eight tries
            // only those near the sides appear.
            if (std::fabs(at.x) < 12.0f) continue;
            p.Fill(Box(at + V2{0, 0.2f}, {0.08f, 0.22f}), Hex(0xF2E8D8));
            p.FillOutlined(Ellipse(at + V2{0, 0.45f}, {0.3f, 0.18f}), Hex(0xE04A5A), kInk, 0.04f);
        }
    }
    {
        Painter p = FrontPainter(l.front);
        // Mirrors the set by multiplying x offsets with `side`. Offsets written without it, such
        // as the bark line's, lean the same way on both sides.
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * 16.0f;
            // The trunk runs from y = 4 to -6 while the canvas shows 3 to -5, so its rounded ends
            // and their outline are cut off.
            p.FillOutlined(Box({x, -1.0f}, {1.1f, 5.0f}, 0.4f),
                           Linear({x - 1, 0}, Hex(0x3A2A22), {x + 1, 0}, Hex(0x24180F)), kInk, 0.08f);
            p.Fill(Stroke({{x - 0.3f, -4.0f}, {x - 0.1f, 1.0f}}, 0.06f), Hex(0x1A120C));
            // The circles are joined before filling, so one outline runs around the whole bush and
            // no ink line crosses it where they overlap.
            Shape bush = Circle({side * 13.5f, -3.5f}, 1.6f);
            bush = Union(bush, Circle({side * 12.2f, -4.2f}, 1.3f));
            bush = Union(bush, Circle({side * 14.8f, -3.0f}, 1.4f));
            p.FillOutlined(bush, Linear({0, -1.5f}, Hex(0x2A6A3A), {0, -5.5f}, Hex(0x153A20)), kInk, 0.08f);
            for (int i = 0; i < 3; ++i) {
                const V2 m{side * (10.8f + 1.1f * i), -4.4f + 0.2f * i};
                p.Fill(Box(m + V2{0, 0.2f}, {0.1f, 0.28f}), Hex(0xF2E8D8));
                p.FillOutlined(Ellipse(m + V2{0, 0.55f}, {0.42f, 0.26f}), Hex(0x8AF0FF), kInk, 0.05f);
                // Painted after the stalk and cap so that the glow tints them too.
                p.Fill(Circle(m + V2{0, 0.5f}, 0.9f),
                       Radial(m + V2{0, 0.5f}, 0.9f, Hex(0x8AF0FF, 0.35f), Hex(0x8AF0FF, 0.0f)));
            }
        }
    }
}

void Waves(Painter& p, float y0, float y1, std::uint32_t seed, Rgba colour) {
    Random r(seed);
    for (int i = 0; i < 70; ++i) {
        const V2 at{r.Range(-20, 20), r.Range(y0, y1)};
        // Half the length of the stroke, which runs this far to both sides of its middle.
        const float w = r.Range(0.3f, 1.0f);
        p.Fill(Capsule(at - V2{w, 0}, at + V2{w, 0}, 0.05f), colour);
    }
}

void HarborStage(Layers& l) {
    {
        Painter p = BackPainter(l.back);
        Sky(p, Hex(0x3A2A6A), Hex(0xE86A6A), Hex(0xFFC46A));
        // The disc spans y from -4.4 to -0.4 and the sea is painted later from -1.8 down, so only
        // the part above the water stays visible.
        const V2 sun{-6.0f, -2.4f};
        p.Fill(Circle(sun, 5.0f), Radial(sun, 5.0f, Hex(0xFFE8A0, 0.6f), Hex(0xFFE8A0, 0.0f)));
        p.Fill(Circle(sun, 2.0f), Linear(sun + V2{0, 2}, Hex(0xFFF4C0), sun - V2{0, 2}, Hex(0xFF9A4A)));
        // Shared by the clouds and, further down, the gulls. Another cloud would move every gull,
        // while the waves have a seed of their own.
        Random r(31);
        for (int i = 0; i < 6; ++i) {
            const V2 c{r.Range(-18, 18), r.Range(3, 10)};
            Shape cloud = Ellipse(c, {2.0f, 0.5f});
            cloud = Union(cloud, Circle(c + V2{-0.6f, 0.3f}, 0.6f));
            cloud = Union(cloud, Circle(c + V2{0.5f, 0.4f}, 0.75f));
            p.Fill(cloud, Hex(0xFFD0C0, 0.65f));
        }
        // The sea from the horizon down.
        const float sea = -1.8f;
        p.Fill(Box({0, sea - 5.0f}, {kW, 5.0f}), Linear({0, sea}, Hex(0xF08A6A), {0, kHorizon - 1}, Hex(0x2A4A8A)));
        // The sun's height cancels out: the centre is sea - 1.6, so the reflection hangs from the
        // waterline at -1.8 and fades out at -5, the horizon constant. Only the sun's x matters
        // here.
        p.Fill(Box(sun * 1.0f + V2{0, sea - sun.y - 1.6f}, {1.2f, 1.6f}),
               Linear({0, sea}, Hex(0xFFE0A0, 0.7f), {0, sea - 3.2f}, Hex(0xFFE0A0, 0.0f)));
        Waves(p, kHorizon - 1, sea - 0.2f, 33, Hex(0xFFFFFF, 0.35f));
        // A lighthouse on a rock and two sailing ships.
        p.Fill(Ellipse({13.0f, sea - 0.2f}, {3.5f, 0.9f}), Hex(0x3A2A3A));
        p.FillOutlined(Polygon({{12.3f, sea + 0.3f}, {13.7f, sea + 0.3f}, {13.35f, sea + 5.0f}, {12.65f, sea + 5.0f}}),
                       Hex(0xFFFFFF), kInk, 0.06f);
        for (int i = 0; i < 2; ++i)
            p.Fill(Box({13.0f, sea + 1.3f + 1.6f * i}, {0.72f - 0.05f * i, 0.3f}), Hex(0xE03A3A));
        p.FillOutlined(Box({13.0f, sea + 5.4f}, {0.5f, 0.45f}, 0.1f), Hex(0xFFE36A), kInk, 0.06f);
        p.Fill(Polygon({{13.0f, sea + 5.4f}, {4.0f, sea + 7.5f}, {4.0f, sea + 4.5f}}), Hex(0xFFF6C0, 0.25f));
        p.FillOutlined(Polygon({{12.4f, sea + 5.85f}, {13.6f, sea + 5.85f}, {13.0f, sea + 6.5f}}), Hex(0xE03A3A), kInk,
                       0.06f);
        for (float x : {-14.0f, 3.0f}) {
            // The left ship is full size and the right one 0.7 of it. Nearly all offsets are
            // multiplied by this, measured from the ship's x and the waterline, so a new part must
            // be scaled as well.
            const float s = x < 0 ? 1.0f : 0.7f;
            p.Fill(Polygon({{x - 1.6f * s, sea + 0.1f},
                            {x + 1.6f * s, sea + 0.1f},
                            {x + 1.2f * s, sea - 0.5f * s},
                            {x - 1.2f * s, sea - 0.5f * s}}),
                   Hex(0x3A2030));
            p.Fill(Box({x, sea + 1.4f * s}, {0.06f * s, 1.4f * s}), Hex(0x3A2030));
            p.Fill(
                Polygon(
                    {{x + 0.1f * s, sea + 2.6f * s}, {x + 1.3f * s, sea + 0.5f * s}, {x + 0.1f * s, sea + 0.5f * s}}),
                Hex(0xFFF0E0, 0.85f));
            p.Fill(
                Polygon(
                    {{x - 0.1f * s, sea + 2.2f * s}, {x - 1.0f * s, sea + 0.6f * s}, {x - 0.1f * s, sea + 0.6f * s}}),
                Hex(0xFFE0D0, 0.8f));
        }
        for (int i = 0; i < 5; ++i) {
            const V2 g{r.Range(-16, 10), r.Range(4, 9)};
            p.Fill(Stroke({g + V2{-0.5f, 0.2f}, g, g + V2{0.5f, 0.2f}}, 0.06f), Hex(0x3A2A4A));
        }
        // Pier posts along the dock's far edge.
        for (float x = -19.0f; x <= 19.0f; x += 3.2f)
            p.FillOutlined(Box({x, kHorizon + 0.6f}, {0.28f, 1.0f}, 0.1f), Hex(0x5A3A2A), kInk, 0.05f);
        // Painted after the posts, whose feet end at -5.4, because it covers y from -6.3 to -4.7
        // and hides them.
        p.Fill(Box({0, kHorizon - 0.5f}, {kW, 0.8f}), Hex(0x4A2E22));
    }
    {
        Painter p = FloorPainter(l.floor);
        p.Fill(Box({0, -4}, {kW, 4.2f}), Linear({0, 0}, Hex(0xA87A52), {0, -8}, Hex(0x6A4A30)));
        for (int i = 0; i < 9; ++i) {
            const float y = -0.4f - 0.9f * i;
            // The seams thicken towards the viewer, from a half height of 0.04 at the far edge to
            // 0.12 at the ninth, which gives the flat floor some depth.
            p.Fill(Box({0, y}, {kW, 0.04f + 0.01f * i}), Hex(0x4A3020, 0.8f));
            // Each row has its own seed, so its joints differ from its neighbours' and changing
            // one row leaves the others alone.
            Random r(40 + i);
            for (int j = 0; j < 7; ++j) {
                const float x = r.Range(-20, 20);
                // Spans y - 0.87 to y - 0.03, which fits between this seam and the next one 0.9
                // below.
                p.Fill(Box({x, y - 0.45f}, {0.035f, 0.42f}), Hex(0x4A3020, 0.6f));
                p.Fill(Circle({x + 0.25f, y - 0.45f}, 0.06f), Hex(0x2A1A10, 0.7f));
            }
        }
        for (float x : {-14.0f, 14.0f}) {
            p.FillOutlined(Box({x, -1.6f}, {0.45f, 0.6f}, 0.2f), Hex(0x2A2A36), kInk, 0.06f);
            p.FillOutlined(Ellipse({x, -1.0f}, {0.6f, 0.22f}), Hex(0x3A3A4A), kInk, 0.06f);
        }
    }
    {
        Painter p = FrontPainter(l.front);
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * 14.0f;
            for (int i = 0; i < 2; ++i) {
                const V2 c{x + side * 1.9f * i, -3.6f + 1.9f * (i == 1 ? 0.0f : 0.0f)};
                p.FillOutlined(Box(c, {1.0f, 1.0f}, 0.08f),
                               Linear(c + V2{0, 1}, Hex(0xC8904A), c - V2{0, 1}, Hex(0x8A5A2A)), kInk, 0.08f);
                p.Fill(Stroke({c + V2{-0.9f, -0.9f}, c + V2{0.9f, 0.9f}}, 0.08f), Hex(0x6A4020));
                p.Fill(Stroke({c + V2{-0.9f, 0.9f}, c + V2{0.9f, -0.9f}}, 0.08f), Hex(0x6A4020));
            }
            // The upper crate's lower edge is -1.7 - 0.9 = -2.6, exactly the top of the two crates
            // below at -3.6 + 1, so moving either level means moving both.
            p.FillOutlined(Box({x + side * 0.9f, -1.7f}, {0.9f, 0.9f}, 0.08f),
                           Linear({0, -0.8f}, Hex(0xC8904A), {0, -2.6f}, Hex(0x8A5A2A)), kInk, 0.08f);
            const V2 barrel{side * 11.2f, -3.7f};
            p.FillOutlined(Ellipse(barrel, {0.95f, 1.25f}),
                           Linear(barrel + V2{-1, 0}, Hex(0xA86A3A), barrel + V2{1, 0}, Hex(0x6A3A1A)), kInk, 0.08f);
            for (float y : {-0.7f, 0.7f}) p.Fill(Box(barrel + V2{0, y}, {0.9f, 0.08f}), Hex(0x3A3A44));
            std::vector<V2> rope = Arc({side * 9.4f, -4.4f}, {0.9f, 0.4f}, 0.0f, 720.0f, 40);
            p.Fill(Stroke(rope, 0.12f), Hex(0xE2C88A));
        }
    }
}

void Window(Painter& p, V2 at, V2 half, bool lit) {
    p.Fill(Box(at, half, 0.03f),
           lit ? Linear(at + V2{0, half.y}, Hex(0xFFF2A0), at - V2{0, half.y}, Hex(0xFFB84A)) : Solid(Hex(0x2A2A4A)));
}

void RooftopStage(Layers& l) {
    {
        Painter p = BackPainter(l.back);
        Sky(p, Hex(0x120A30), Hex(0x3A1E6A), Hex(0xB04A8A));
        Stars(p, 51, 90, 2.0f);
        Moon(p, {-10.0f, 8.0f}, 1.4f);
        Random r(52);
        // Far buildings, then nearer ones with lit windows.
        for (float x = -20.0f; x < 20.0f;) {
            const float w = r.Range(1.5f, 3.0f), h = r.Range(2.0f, 7.0f);
            // Five units taller than `h`, standing on the horizon, so far roofs lie between y = 2
            // and 7. The nearer roofs lie between -3 and 1.5 and never hide the far skyline
            // completely.
            p.Fill(Box({x + w / 2, kHorizon + h / 2 + 2.5f}, {w / 2, h / 2 + 2.5f}), Hex(0x2A1E4E));
            x += w + 0.2f;
        }
        // Each step adds the building's width and a gap, so the loop ends after a varying number
        // of buildings. The last one may stick out on the right, where the canvas cuts it.
        for (float x = -20.0f; x < 20.0f;) {
            const float w = r.Range(2.5f, 4.5f), h = r.Range(2.0f, 6.5f);
            const V2 c{x + w / 2, kHorizon + h / 2};
            p.Fill(Box(c, {w / 2, h / 2}), Linear(c + V2{0, h / 2}, Hex(0x2E2450), c - V2{0, h / 2}, Hex(0x1A1430)));
            // Keeps the rows clear of the foot and the roof: for h = 4 they sit at -4.4, -3.6,
            // -2.8 and -2.0. Every window takes one draw, so the spacing also affects the shape of
            // all later buildings.
            for (float wy = kHorizon + 0.6f; wy < kHorizon + h - 0.4f; wy += 0.8f)
                for (float wx = x + 0.5f; wx < x + w - 0.4f; wx += 0.7f)
                    Window(p, {wx, wy}, {0.18f, 0.25f}, r.Next() < 0.45f);
            if (r.Next() < 0.3f) {
                p.Fill(Box({c.x, kHorizon + h + 0.8f}, {0.05f, 0.8f}), Hex(0x1A1430));
                p.Fill(Circle({c.x, kHorizon + h + 1.6f}, 0.12f), Hex(0xFF3A5A));
            }
            x += w + 0.3f;
        }
        // A neon sign.
        p.FillOutlined(Box({6.0f, 5.2f}, {3.6f, 1.1f}, 0.3f), Hex(0x2A1440), Hex(0xFF4AC8), 0.12f);
        Lettering neon;
        neon.height = 1.1f;
        neon.weight = 0.1f;
        neon.top = Hex(0xFFE0FF);
        neon.bottom = Hex(0xFF8AE8);
        neon.outline = Hex(0xFF3AC0, 0.8f);
        neon.outlineWidth = 0.06f;
        DrawText(p, "BOP BAR", {6.0f, 5.2f}, neon);
        // The post's top at 4.2 reaches slightly into the panel, whose lower edge is at 4.1, so no
        // gap shows between them.
        p.Fill(Box({6.0f, 2.6f}, {0.08f, 1.6f}), Hex(0x1A1430));
        // A water tower.
        const V2 tower{-14.0f, kHorizon + 5.5f};
        p.FillOutlined(Box(tower, {1.3f, 1.2f}, 0.3f), Hex(0x5A3A4A), kInk, 0.06f);
        p.FillOutlined(Polygon({tower + V2{-1.5f, 1.1f}, tower + V2{1.5f, 1.1f}, tower + V2{0, 2.2f}}), Hex(0x4A2A3A),
                       kInk, 0.06f);
        for (float x : {-1.0f, 1.0f})
            p.Fill(Stroke({tower + V2{x, -1.1f}, tower + V2{x * 1.3f, -4.0f}}, 0.08f), Hex(0x2A1A2A));
        // Covers y from -6 to -4.6 and so hides the feet of the buildings at -5.
        p.Fill(Box({0, kHorizon - 0.3f}, {kW, 0.7f}), Hex(0x1A1430));
    }
    {
        Painter p = FloorPainter(l.floor);
        p.Fill(Box({0, -4}, {kW, 4.2f}), Linear({0, 0}, Hex(0x5A5468), {0, -8}, Hex(0x36324A)));
        for (int i = 0; i < 7; ++i) p.Fill(Box({0, -0.6f - 1.15f * i}, {kW, 0.03f + 0.008f * i}), Hex(0x2A263A, 0.8f));
        for (float x = -19.0f; x <= 19.0f; x += 2.4f)
            p.Fill(Stroke({{x, 0}, {x * 1.3f, -8}}, 0.035f), Hex(0x2A263A, 0.7f));
        p.Fill(Box({0, -0.15f}, {kW, 0.18f}), Hex(0x7A7490));
        for (float x : {-15.0f, 15.5f}) {
            p.FillOutlined(Box({x, -1.2f}, {1.4f, 0.5f}, 0.1f), Hex(0x8A90A8), kInk, 0.06f);
            p.Fill(Circle({x, -1.2f}, 0.35f), Hex(0x3A3E50));
        }
    }
    {
        Painter p = FrontPainter(l.front);
        for (float side : {-1.0f, 1.0f}) {
            // A railing and an air conditioner.
            for (float x = 10.0f; x <= 20.0f; x += 1.0f)
                p.FillOutlined(Box({side * x, -2.6f}, {0.07f, 1.3f}), Hex(0xB8BCD0), kInk, 0.04f);
            // The rail goes over the posts: it spans y from -1.37 to -1.13 and hides their tops at
            // -1.3.
            p.FillOutlined(Box({side * 15.0f, -1.25f}, {5.2f, 0.12f}, 0.06f), Hex(0xD8DCEE), kInk, 0.05f);
            const V2 ac{side * 12.5f, -4.0f};
            p.FillOutlined(Box(ac, {1.6f, 1.1f}, 0.15f),
                           Linear(ac + V2{0, 1}, Hex(0xE0E4F0), ac - V2{0, 1}, Hex(0x9AA0B8)), kInk, 0.07f);
            p.FillOutlined(Circle(ac + V2{-0.5f, 0}, 0.75f), Hex(0x4A4E62), kInk, 0.05f);
            // Each bar crosses the hub, so three bars turned by 60 degrees look like six blades.
            // The fan sits left of the middle on both units, while the pipe below is mirrored with
            // `side`.
            for (int i = 0; i < 3; ++i) p.Fill(Box(ac + V2{-0.5f, 0}, {0.65f, 0.06f}, 0.03f, 60.0f * i), Hex(0x8A90A8));
            p.Fill(Stroke({ac + V2{side * 1.6f, 0.6f}, ac + V2{side * 3.0f, 0.6f}, ac + V2{side * 3.0f, 2.6f}}, 0.14f),
                   Hex(0x7A8098));
        }
    }
}

void StreetStage(Layers& l) {
    {
        Painter p = BackPainter(l.back);
        Sky(p, Hex(0x4A8AE0), Hex(0xA8D0F8), Hex(0xFFE0C0));
        Random r(61);
        for (int i = 0; i < 5; ++i) {
            const V2 c{r.Range(-18, 18), r.Range(6, 10)};
            Shape cloud = Ellipse(c, {1.8f, 0.55f});
            cloud = Union(cloud, Circle(c + V2{-0.5f, 0.35f}, 0.7f));
            cloud = Union(cloud, Circle(c + V2{0.6f, 0.45f}, 0.85f));
            p.Fill(cloud, Hex(0xFFFFFF, 0.9f));
        }
        // Walls and signs are both picked with i % 6, so the two arrays must keep the same length.
        // Houses are 4.8 to 6 wide, so seven to nine are needed for the 40 units and the colours
        // start again at the seventh.
        const Rgba walls[6] = {Hex(0xE86A5A), Hex(0xF2B84A), Hex(0x6AB8A8),
                               Hex(0xB88AD8), Hex(0xF28AA0), Hex(0x8AB0E8)};
        const char* signs[6] = {"MUSIC", "CAFE", "", "BOOKS", "", "SHOES"};
        float x = -20.0f;
        for (int i = 0; x < 20.0f; ++i) {
            const float w = 5.4f + r.Range(-0.6f, 0.6f), h = 7.0f + r.Range(-1.5f, 2.0f);
            const V2 c{x + w / 2, kHorizon + h / 2};
            const Rgba wall = walls[i % 6];
            p.FillOutlined(Box(c, {w / 2, h / 2}),
                           Linear(c + V2{0, h / 2}, Shade(wall, 0.12f), c - V2{0, h / 2}, Shade(wall, -0.12f)), kInk,
                           0.07f);
            p.FillOutlined(Box({c.x, kHorizon + h + 0.15f}, {w / 2 + 0.15f, 0.2f}), Shade(wall, -0.3f), kInk, 0.05f);
            // The first row starts above the awning, and the sign board painted later may cover
            // part of it. Even the lowest house, 5.5 high, gets one row; one of height 7 gets two,
            // at 3.9 and 5.4.
            for (float wy = kHorizon + 3.9f; wy < kHorizon + h - 0.6f; wy += 1.5f)
                for (int k = 0; k < 3; ++k) {
                    const V2 at{x + w * (0.2f + 0.3f * k), wy};
                    p.FillOutlined(Box(at, {0.45f, 0.55f}, 0.06f),
                                   Linear(at + V2{0, 0.5f}, Hex(0xDFF2FF), at - V2{0, 0.5f}, Hex(0x8AB0D8)), kInk,
                                   0.05f);
                }
            // The shop front: a window, a door and a striped awning.
            p.FillOutlined(Box({c.x - w * 0.15f, kHorizon + 1.3f}, {w * 0.25f, 1.1f}, 0.05f),
                           Linear({0, kHorizon + 2.4f}, Hex(0xFFF6D0), {0, kHorizon}, Hex(0xF2C870)), kInk, 0.05f);
            p.FillOutlined(Box({c.x + w * 0.28f, kHorizon + 1.2f}, {0.55f, 1.2f}, 0.08f), Shade(wall, -0.4f), kInk,
                           0.05f);
            for (int k = 0; k < 6; ++k) {
                // Centre of stripe k out of six across the front, less a 0.2 margin on both sides.
                // For w = 5.4 the stripes are 5 / 6 = 0.83 wide and the first centre is x + 0.62.
                // The lower corners reach 0.1 further out, so the awning flares and each stripe
                // overlaps the one before.
                const float ax = x + 0.2f + (w - 0.4f) * (static_cast<float>(k) + 0.5f) / 6.0f;
                p.Fill(Polygon({{ax - (w - 0.4f) / 12.0f, kHorizon + 3.2f},
                                {ax + (w - 0.4f) / 12.0f, kHorizon + 3.2f},
                                {ax + (w - 0.4f) / 12.0f + 0.1f, kHorizon + 2.55f},
                                {ax - (w - 0.4f) / 12.0f - 0.1f, kHorizon + 2.55f}}),
                       k % 2 ? Hex(0xFFFFFF) : Shade(wall, -0.2f));
            }
            if (signs[i % 6][0] != '\0') {
                p.FillOutlined(Box({c.x, kHorizon + 3.65f}, {1.6f, 0.35f}, 0.12f), Hex(0xFFF6E0), kInk, 0.05f);
                Lettering sign;
                sign.height = 0.4f;
                sign.weight = 0.13f;
                sign.top = Shade(wall, -0.3f);
                sign.bottom = Shade(wall, -0.45f);
                sign.outlineWidth = 0.0f;
                DrawText(p, signs[i % 6], {c.x, kHorizon + 3.65f}, sign);
            }
            x += w;
        }
        for (float lx = -16.0f; lx <= 16.0f; lx += 8.0f) {
            p.FillOutlined(Box({lx, kHorizon + 2.2f}, {0.09f, 2.4f}), Hex(0x2A3A4A), kInk, 0.04f);
            // The globe's lower edge at 4.45 above the horizon covers the tip of the pole at 4.6.
            p.FillOutlined(Circle({lx, kHorizon + 4.75f}, 0.3f), Hex(0xFFF2B0), kInk, 0.05f);
        }
        p.Fill(Box({0, kHorizon - 0.2f}, {kW, 0.4f}), Hex(0xB8B0A8));
    }
    {
        Painter p = FloorPainter(l.floor);
        p.Fill(Box({0, -0.6f}, {kW, 0.7f}), Linear({0, 0}, Hex(0xD8D0C4), {0, -1.3f}, Hex(0xA8A094)));
        p.Fill(Box({0, -1.35f}, {kW, 0.12f}), Hex(0x6A6470));
        // The road goes over the kerb and starts at -1.4, leaving only the strip from there up to
        // -1.23 visible as the kerb's edge.
        p.Fill(Box({0, -4.8f}, {kW, 3.4f}), Linear({0, -1.4f}, Hex(0x5A5A66), {0, -8}, Hex(0x3A3A46)));
        for (float x = -18.0f; x <= 18.0f; x += 4.0f) p.Fill(Box({x, -4.6f}, {1.1f, 0.09f}), Hex(0xF2E8A0));
        for (int i = 0; i < 6; ++i) p.Fill(Box({-2.5f + 1.0f * i, -2.6f}, {0.3f, 1.0f}), Hex(0xF2F2F2, 0.8f));
    }
    {
        Painter p = FrontPainter(l.front);
        for (float side : {-1.0f, 1.0f}) {
            const V2 hydrant{side * 12.5f, -3.9f};
            // Body and dome are one shape, so the outline does not cut between them.
            p.FillOutlined(Union(Box(hydrant, {0.5f, 0.9f}, 0.2f), Circle(hydrant + V2{0, 0.95f}, 0.5f)),
                           Linear(hydrant + V2{0, 1.4f}, Hex(0xFF6A5A), hydrant - V2{0, 1}, Hex(0xB02A2A)), kInk,
                           0.07f);
            p.FillOutlined(Box(hydrant + V2{0, 0.3f}, {0.8f, 0.18f}, 0.08f), Hex(0xD83A3A), kInk, 0.05f);
            const V2 bin{side * 15.0f, -3.5f};
            p.FillOutlined(
                Polygon({bin + V2{-0.9f, 1.2f}, bin + V2{0.9f, 1.2f}, bin + V2{0.7f, -1.2f}, bin + V2{-0.7f, -1.2f}}),
                Linear(bin + V2{-1, 0}, Hex(0x8AB08A), bin + V2{1, 0}, Hex(0x4A7A5A)), kInk, 0.07f);
            p.FillOutlined(Box(bin + V2{0, 1.3f}, {1.0f, 0.15f}, 0.07f), Hex(0x3A6A4A), kInk, 0.05f);
            for (int i = 0; i < 2; ++i) {
                const V2 cone{side * (9.8f + 1.2f * i), -4.3f};
                p.FillOutlined(Polygon({cone + V2{-0.5f, -0.3f}, cone + V2{0.5f, -0.3f}, cone + V2{0.08f, 1.1f},
                                        cone + V2{-0.08f, 1.1f}}),
                               Hex(0xFF8A2A), kInk, 0.05f);
                p.Fill(Box(cone + V2{0, 0.35f}, {0.28f, 0.1f}), Hex(0xFFFFFF));
            }
        }
    }
}

// Takes its variety from the name, so an unlisted stage looks the same on every run and differs
// from most others. The front picture gets no drawing but is still returned, so callers receive
// three layers for every stage.
void PlainStage(Layers& l, const std::string& name) {
    std::uint32_t seed = 7;
    // The cast keeps bytes above 127 positive, so the seed does not depend on whether char is
    // signed. The name "A" gives 7 * 31 + 65 = 282; an empty name keeps 7.
    for (char c : name) seed = seed * 31u + static_cast<unsigned char>(c);
    Random r(seed);
    const Rgba sky = Hex(0x3A4A8A), glow = Mix(Hex(0x8A6AC0), Hex(0xE08A6A), r.Next());
    Painter back = BackPainter(l.back);
    Sky(back, sky, glow, Shade(glow, 0.3f));
    Hills(back, seed, kHorizon, -2.0f, 1.0f, Hex(0x2A3A5A));
    Painter floor = FloorPainter(l.floor);
    floor.Fill(Box({0, -4}, {kW, 4.2f}), Linear({0, 0}, Hex(0x5A5A6A), {0, -8}, Hex(0x3A3A4A)));
}

}  // namespace

// Names are compared exactly, including case, so "forest" gets the plain stage. The layers are
// moved out one by one, and `l` must not be used after that.
std::vector<SpriteImage> DrawStage(const std::string& name) {
    Layers l = MakeLayers(name);
    if (name == "Forest")
        ForestStage(l);
    else if (name == "Harbor")
        HarborStage(l);
    else if (name == "Rooftop")
        RooftopStage(l);
    else if (name == "Street")
        StreetStage(l);
    else
        PlainStage(l, name);
    std::vector<SpriteImage> out;
    out.push_back(std::move(l.back));
    out.push_back(std::move(l.floor));
    out.push_back(std::move(l.front));
    return out;
}

}  // namespace artgen
