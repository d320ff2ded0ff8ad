// Interface: the lanes' pictures, the screen's badges, countdown, health bar and buttons, and the
// defeat screen.
#include "Scenery.h"

#include "Font.h"

#include <cmath>

namespace artgen {
namespace {

// The dark edge colour shared by the arrows, badges, buttons and bars below.
const Rgba kInk = Hex(0x1A1626);

// The name becomes part of the sprite names, so changing it renames the output. Positive degrees
// turn counter-clockwise: 90 takes the tip from up to left.
struct Lane {
    const char* name;
    float degrees;  // the way its arrow points, turned from up
    Rgba colour;
};

const Lane kLanes[4] = {
    {"Left", 90.0f, Hex(0xB64CE0)},
    {"Down", 180.0f, Hex(0x2AA8F2)},
    {"Up", 0.0f, Hex(0x3CCB5A)},
    {"Right", -90.0f, Hex(0xF04A5A)},
};

// An arrow pointing up, about 2.4 units tall, its corners rounded by `round`.
Shape ArrowShape(float scale, float round) {
    // `round` is added on after scaling and makes the arrow larger as well as softer. The tip
    // reaches 1.05 * scale + round, which is what a canvas must leave room for.
    const float s = scale;
    std::vector<V2> points = {{0.0f, 1.05f * s},       {1.05f * s, 0.0f},  {0.42f * s, 0.0f}, {0.42f * s, -1.0f * s},
                              {-0.42f * s, -1.0f * s}, {-0.42f * s, 0.0f}, {-1.05f * s, 0.0f}};
    return Grow(Polygon(std::move(points)), round);
}

// `size` is in units, and the pixel side is rounded to the nearest whole pixel.
SpriteImage Blank(const std::string& name, float size, float ppu, V2 pivot = {0.5f, 0.5f}) {
    const int px = static_cast<int>(std::lround(size * ppu));
    return {name, Pixmap(px, px), pivot};
}

// The painter draws into the sprite's own pixels with the origin in the middle. Callers therefore
// finish drawing before they move the sprite into the output list.
Painter Centred(SpriteImage& s, float ppu) {
    return Painter(s.pixels, ppu, {s.pixels.Width() * 0.5f, s.pixels.Height() * 0.5f});
}

// Paints from back to front: ink grown by 0.2, a light rim grown by 0.1, the body, then a gloss,
// so each layer leaves a band of the one below. `glow` brightens the body and strengthens the
// gloss: 0.35 raises the gloss opacity from 0.3 to 0.475.
void Arrow(Painter& p, Rgba colour, float scale, float glow) {
    p.Fill(ArrowShape(scale, 0.2f), kInk);
    p.Fill(ArrowShape(scale, 0.1f), Shade(colour, 0.75f));
    const Shape body = ArrowShape(scale, 0.0f);
    p.Fill(body, Radial({0, 0.3f * scale}, 1.2f * scale, Shade(colour, 0.25f + glow), Shade(colour, -0.2f + glow)));
    // The box cuts the small arrow off at -0.25 * scale, so the gloss covers the head and the top
    // of the shaft and leaves the lower shaft plain.
    p.Fill(Intersect(ArrowShape(scale * 0.62f, 0.0f), Box({0, 0.45f * scale}, {2.0f, 0.7f * scale})),
           Hex(0xFFFFFF, 0.3f + glow * 0.5f));
}

}  // namespace

// Produces nine sprites for each lane, in the order of kLanes, and then one hit zone shared by the
// lanes: 37 in all.
std::vector<SpriteImage> DrawLanes() {
    const float ppu = kLanePixelsPerUnit;
    std::vector<SpriteImage> out;
    for (const Lane& lane : kLanes) {
        const std::string n = lane.name;
        {
            // The head points up; the arrow template turns it to its lane.
            SpriteImage s = Blank("Arrow/Head/" + n, 2.8f, ppu);
            Painter p = Centred(s, ppu);
            // At scale 1.12 the inked tip reaches 1.176 + 0.2 = 1.376 units, just inside the
            // canvas's half size of 1.4. A larger scale needs a larger canvas.
            Arrow(p, lane.colour, 1.12f, 0.0f);
            out.push_back(std::move(s));
        }
        {
            // The tail: a bar stretched along the hold, edged on its sides only.
            SpriteImage s{
                "Arrow/Tail/" + n, Pixmap(static_cast<int>(0.9f * ppu), static_cast<int>(1.0f * ppu)), {0.5f, 0.5f}};
            Painter p = Centred(s, ppu);
            // The boxes are 4 units tall on a canvas 1 unit tall, so their top and bottom edges
            // fall outside it and no ink line crosses the bar where pieces meet. The colour is
            // 0.09 narrower on each side, which leaves the side edges.
            p.Fill(Box({0, 0}, {0.45f, 2.0f}), kInk);
            p.Fill(Box({0, 0}, {0.36f, 2.0f}),
                   Linear({-0.36f, 0}, Shade(lane.colour, -0.15f), {0.36f, 0}, Shade(lane.colour, 0.2f)));
            p.Fill(Box({-0.05f, 0}, {0.08f, 2.0f}), Hex(0xFFFFFF, 0.45f));
            out.push_back(std::move(s));
        }
        {
            SpriteImage s{
                "Arrow/TailEnd/" + n, Pixmap(static_cast<int>(0.9f * ppu), static_cast<int>(0.5f * ppu)), {0.5f, 0.0f}};
            // The origin is on the bottom edge, so the half disc stands with its flat side there.
            // Its radii of 0.45 and 0.36 and its gradient repeat the tail's half-widths and
            // colours, so edges and shading line up where the two join; keep them in step.
            Painter p(s.pixels, ppu, {s.pixels.Width() * 0.5f, static_cast<float>(s.pixels.Height())});
            p.Fill(Intersect(Circle({0, 0}, 0.45f), Box({0, 0.5f}, {1, 0.5f})), kInk);
            p.Fill(Intersect(Circle({0, 0}, 0.36f), Box({0, 0.5f}, {1, 0.5f})),
                   Linear({-0.36f, 0}, Shade(lane.colour, -0.15f), {0.36f, 0}, Shade(lane.colour, 0.2f)));
            p.Fill(Intersect(Circle({-0.05f, 0}, 0.2f), Box({-0.05f, 0.5f}, {0.08f, 0.5f})), Hex(0xFFFFFF, 0.45f));
            out.push_back(std::move(s));
        }
        {
            // The lane target: a grey outline of the arrow, already turned to its lane.
            SpriteImage s = Blank("Lane/Target/" + n, 2.9f, ppu);
            Painter p = Centred(s, ppu);
            // The turn holds until the block ends, so the layers below rotate together about the
            // canvas centre.
            Scoped turn(p, Xform::Rotate(lane.degrees));
            p.Fill(ArrowShape(1.15f, 0.2f), kInk);
            p.Fill(ArrowShape(1.15f, 0.1f), Hex(0xC8D0E0));
            p.Fill(ArrowShape(1.15f, 0.0f), Radial({0, 0.3f}, 1.3f, Hex(0x9AA2B8, 0.95f), Hex(0x5A6278, 0.95f)));
            p.Fill(ArrowShape(0.7f, 0.0f), Hex(0x3A4056, 0.55f));
            out.push_back(std::move(s));
        }
        {
            SpriteImage s = Blank("Lane/Pressed/" + n, 2.9f, ppu);
            Painter p = Centred(s, ppu);
            Scoped turn(p, Xform::Rotate(lane.degrees));
            // Same canvas as the target but a smaller arrow, 1.05 against 1.15, in a greyed and
            // darkened lane colour. Swapping the two pictures makes the arrow seem to sink without
            // moving its centre.
            const Rgba muted = Mix(lane.colour, Hex(0x8A90A8), 0.45f);
            p.Fill(ArrowShape(1.05f, 0.2f), kInk);
            p.Fill(ArrowShape(1.05f, 0.1f), Shade(muted, 0.5f));
            p.Fill(ArrowShape(1.05f, 0.0f), Radial({0, 0.0f}, 1.2f, Shade(muted, -0.1f), Shade(muted, -0.35f)));
            out.push_back(std::move(s));
        }
        // A burst in four frames, with t going 0, 1/3, 2/3, 1. Glow, ring and rays spread and fade
        // as t rises. The furthest reach is about 2.2 units, inside the canvas's half size of 2.3.
        for (int f = 0; f < 4; ++f) {
            SpriteImage s = Blank("Lane/Confirm/" + n + "_" + std::to_string(f), 4.6f, ppu);
            Painter p = Centred(s, ppu);
            const float t = static_cast<float>(f) / 3.0f;
            p.Fill(Circle({0, 0}, 2.2f),
                   Radial({0, 0}, 1.2f + 1.0f * t, Hex(0xFFFFFF, 0.85f - 0.5f * t), WithAlpha(lane.colour, 0.0f)));
            // The inner radius grows faster than the outer one, so the ring thins from 0.15 to
            // 0.05 as it spreads.
            p.Fill(Subtract(Circle({0, 0}, 1.5f + 0.65f * t), Circle({0, 0}, 1.35f + 0.75f * t)),
                   WithAlpha(Shade(lane.colour, 0.4f), 0.9f - 0.7f * t));
            for (int k = 0; k < 8; ++k) {
                // Starting at 22.5 degrees keeps the rays off the four directions in which the
                // arrows point.
                const float a = 22.5f + 45.0f * k;
                const V2 from = Polar({0, 0}, a, 1.3f + 0.6f * t), to = Polar({0, 0}, a, 1.7f + 0.5f * t);
                p.Fill(Capsule(from, to, 0.09f * (1.0f - 0.6f * t), 0.02f), Hex(0xFFFFFF, 1.0f - 0.7f * t));
            }
            Scoped turn(p, Xform::Rotate(lane.degrees));
            // The opacity is painter state, so it fades the layers that Arrow paints, from 1 in
            // the first frame to 0.45 in the last.
            p.opacity = 1.0f - 0.55f * t;
            Arrow(p, lane.colour, 1.12f + 0.08f * t, 0.35f);
            p.opacity = 1.0f;
            out.push_back(std::move(s));
        }
    }
    {
        SpriteImage s = Blank("Lane/HitZone", 4.8f, ppu);
        Painter p = Centred(s, ppu);
        // The gradient reaches zero opacity at radius 2.4, which is also the canvas edge, so the
        // glow ends without a visible cut.
        p.Fill(Circle({0, 0}, 2.4f), Radial({0, 0}, 2.4f, Hex(0xFFFFFF, 0.9f), Hex(0xFFFFFF, 0.0f)));
        p.Fill(Subtract(Circle({0, 0}, 1.75f), Circle({0, 0}, 1.6f)), Hex(0xFFFFFF, 0.8f));
        out.push_back(std::move(s));
    }
    return out;
}

namespace {

SpriteImage Canvas(const std::string& name, int width, int height) {
    return {name, Pixmap(width, height), {0.5f, 0.5f}};
}
// One unit is one pixel here, so the coordinates in the functions below are pixels from the canvas
// centre, with y upwards.
Painter PixelPainter(SpriteImage& s) {
    return Painter(s.pixels, 1.0f, {s.pixels.Width() * 0.5f, s.pixels.Height() * 0.5f});
}

// Paints the ribbon, then the word over it, then the stars on top. The word is not shrunk to fit,
// unlike in Pill: "GOOD!" is already about 274 pixels wide before its outline and slant, on a
// canvas of 360, so a longer word needs a smaller height.
void Badge(std::vector<SpriteImage>& out, const char* name, const char* text, Rgba top, Rgba bottom, Rgba ribbon,
           bool sparkle) {
    SpriteImage s = Canvas(std::string("Judgement/") + name, 360, 150);
    Painter p = PixelPainter(s);
    // A slanted ribbon behind the letters.
    p.Fill(Grow(Polygon({{-150, -30}, {160, -22}, {145, -52}, {-140, -58}}), 6.0f), kInk);
    p.Fill(Polygon({{-150, -30}, {160, -22}, {145, -52}, {-140, -58}}),
           Linear({0, -22}, Shade(ribbon, 0.2f), {0, -58}, Shade(ribbon, -0.2f)));
    Lettering style;
    style.height = 78.0f;
    style.weight = 0.14f;
    style.slant = 0.18f;
    style.spacing = 0.16f;
    style.top = top;
    style.bottom = bottom;
    style.outline = kInk;
    style.outlineWidth = 0.1f;
    DrawText(p, text, {0.0f, 12.0f}, style);
    if (sparkle) {
        for (V2 at : {V2{-150, 45}, V2{150, 52}, V2{125, -5}}) p.Fill(Star(at, 16.0f, 4.5f, 4), Hex(0xFFFFFF));
    }
    out.push_back(std::move(s));
}

void CountdownStep(std::vector<SpriteImage>& out, const char* name, const char* text, Rgba colour, float height) {
    SpriteImage s = Canvas(std::string("Countdown/") + name, 600, 360);
    Painter p = PixelPainter(s);
    p.Fill(Star({0, 0}, 175.0f, 120.0f, 14, 90.0f), WithAlpha(colour, 0.35f));
    // Fourteen points lie about 25.7 degrees apart, so turning this star by 13 degrees puts its
    // points roughly in the gaps of the one behind.
    p.Fill(Star({0, 0}, 150.0f, 110.0f, 14, 103.0f), WithAlpha(Shade(colour, 0.4f), 0.5f));
    Lettering style;
    style.height = height;
    style.weight = 0.15f;
    style.slant = 0.08f;
    style.spacing = 0.12f;
    style.top = Hex(0xFFFFFF);
    style.bottom = Shade(colour, 0.35f);
    style.outline = kInk;
    style.outlineWidth = 0.07f;
    DrawText(p, text, {0, 0}, style);
    out.push_back(std::move(s));
}

// Builds a button from back to front: shadow, body, gloss, icon, label. `icon` picks the sign: 0 a
// triangle, 1 a circling arrow, 2 a house, and any other value a double triangle.
void Pill(std::vector<SpriteImage>& out, const char* name, const char* text, Rgba colour, int icon) {
    SpriteImage s = Canvas(std::string("Button/") + name, 400, 100);
    Painter p = PixelPainter(s);
    // A corner radius equal to the half-height makes the ends half circles. The shadow sits 6
    // pixels lower than the body and is slightly larger, so it shows mostly underneath.
    p.Fill(Box({0, -4}, {196, 44}, 44), Hex(0x000000, 0.35f));
    p.FillOutlined(Box({0, 2}, {190, 42}, 42), Linear({0, 44}, Shade(colour, 0.35f), {0, -40}, Shade(colour, -0.2f)),
                   kInk, 5.0f);
    p.Fill(Box({0, 22}, {160, 10}, 10), Hex(0xFFFFFF, 0.3f));
    const V2 at{-135, 2};
    switch (icon) {
        case 0:
            p.FillOutlined(Grow(Polygon({at + V2{-12, -18}, at + V2{-12, 18}, at + V2{18, 0}}), 3.0f), Hex(0xFFFFFF),
                           kInk, 3.0f);
            break;
        case 1: {
            // The arc leaves a quarter turn open on the right, and the triangle below sits on its
            // 60-degree end as the arrowhead. The arc is stroked at 8 and then at 5, which leaves
            // a 3-pixel edge to match the arrowhead's outline.
            std::vector<V2> arc = Arc(at, {17, 17}, 60.0f, 330.0f, 16);
            p.Fill(Stroke(arc, 8.0f), kInk);
            p.Fill(Stroke(arc, 5.0f), Hex(0xFFFFFF));
            p.FillOutlined(Polygon({at + V2{6, 22}, at + V2{22, 20}, at + V2{12, 6}}), Hex(0xFFFFFF), kInk, 3.0f);
            break;
        }
        case 2:
            // Roof and walls are joined into one shape first, so the outline runs round the house
            // and not between them. The walls reach 1 pixel into the roof, which leaves no gap.
            p.FillOutlined(
                Union(Polygon({at + V2{-20, 2}, at + V2{0, 20}, at + V2{20, 2}}), Box(at + V2{0, -8}, {13, 11})),
                Hex(0xFFFFFF), kInk, 3.0f);
            p.Fill(Box(at + V2{0, -12}, {4, 7}), Shade(colour, -0.2f));
            break;
        default:
            for (int k = 0; k < 2; ++k)
                p.FillOutlined(Grow(Polygon({at + V2{-16.0f + 14 * k, -15}, at + V2{-16.0f + 14 * k, 15},
                                             at + V2{-1.0f + 14 * k, 0}}),
                                    2.0f),
                               Hex(0xFFFFFF), kInk, 3.0f);
            break;
    }
    Lettering style;
    style.height = 38.0f;
    style.weight = 0.15f;
    style.spacing = 0.14f;
    style.top = Hex(0xFFFFFF);
    style.bottom = Hex(0xE8ECFF);
    style.outline = kInk;
    style.outlineWidth = 0.09f;
    const float width = TextWidth(text, style);
    // Each part of the width scales with the height, so one multiplication brings the label to
    // 230. "NEXT TRACK" measures about 292 at height 38 and drops to a height of about 30. Centred
    // on x 25, the label then starts at -90, clear of the icon.
    if (width > 230.0f) style.height *= 230.0f / width;
    DrawText(p, text, {25, 2}, style);
    out.push_back(std::move(s));
}

// Draws a heart around `c`, with its proportions given as shares of `size`. When broken, it is cut
// along a zigzag and the halves are pushed apart by `crackOpen`, also a share of the size; an
// unbroken heart ignores that value.
void Heart(Painter& p, V2 c, float size, Rgba colour, bool broken, float crackOpen) {
    auto heart = [&](float grow) {
        return Grow(Union(Union(Circle(c + V2{-0.5f * size, 0.3f * size}, 0.55f * size),
                                Circle(c + V2{0.5f * size, 0.3f * size}, 0.55f * size)),
                          Polygon({c + V2{-1.0f * size, 0.15f * size}, c + V2{1.0f * size, 0.15f * size},
                                   c + V2{0, -1.05f * size}})),
                    grow);
    };
    if (!broken) {
        p.Fill(heart(size * 0.08f), kInk);
        p.Fill(heart(0),
               Radial(c + V2{-0.3f * size, 0.4f * size}, 1.3f * size, Shade(colour, 0.35f), Shade(colour, -0.2f)));
        return;
    }
    // The zigzag starts above the notch and ends below the inked tip, so it cuts right through the
    // heart.
    const std::vector<V2> crack = {c + V2{0.05f * size, 0.95f * size}, c + V2{-0.15f * size, 0.45f * size},
                                   c + V2{0.15f * size, 0.1f * size}, c + V2{-0.1f * size, -0.3f * size},
                                   c + V2{0.05f * size, -1.2f * size}};
    // Both halves share the crack line and are closed by far corners on their own side. The lower
    // corner is added first because the crack ends at the bottom; the other order would make the
    // outline cross itself.
    std::vector<V2> left = crack, right = crack;
    left.push_back(c + V2{-2.0f * size, -1.2f * size});
    left.push_back(c + V2{-2.0f * size, 1.2f * size});
    right.push_back(c + V2{2.0f * size, -1.2f * size});
    right.push_back(c + V2{2.0f * size, 1.2f * size});
    for (int side = 0; side < 2; ++side) {
        const float dir = side == 0 ? -1.0f : 1.0f;
        // Read from right to left: move `c` to the origin, turn, then move back with the offset,
        // so each half turns about the heart's centre. With size 78 and crackOpen 0.05, a half
        // goes 3.9 pixels outwards and about 1.2 down and leans out by 2 degrees. The transform
        // ends with each pass, so the right half does not inherit the left one's.
        Scoped apart(p, Xform::Translate(c + V2{dir * crackOpen * size, -crackOpen * 0.3f * size}) *
                            Xform::Rotate(-dir * crackOpen * 40.0f) * Xform::Translate(V2{0, 0} - c));
        const Shape half = Intersect(heart(size * 0.08f), Polygon(side == 0 ? left : right));
        p.Fill(half, kInk);
        // Shrinking the cutting polygon pulls the colour back from the crack, so the ink below
        // also shows along the broken edge.
        p.Fill(Intersect(heart(0), Grow(Polygon(side == 0 ? left : right), -size * 0.06f)),
               Radial(c + V2{-0.3f * size, 0.4f * size}, 1.3f * size, Shade(colour, 0.35f), Shade(colour, -0.2f)));
    }
}

// Paints the defeat screen. Frames 0 to 3 are the animation, and a negative frame gives the still
// background, which has no notes.
void DefeatPicture(SpriteImage& s, int frame) {
    Painter p = PixelPainter(s);
    p.Fill(Box({0, 0}, {480, 270}), Radial({0, 60}, 560.0f, Hex(0x3A1030, 0.94f), Hex(0x0A0612, 0.97f)));
    for (int i = 0; i < 12; ++i) {
        // The rays are 30 degrees apart and turn 7.5 per frame, so four frames turn them by
        // exactly one gap and the loop has no jump in the rays.
        const float a = 30.0f * static_cast<float>(i) + 7.5f * static_cast<float>(frame);
        p.Fill(Polygon({{0, 80}, Polar({0, 80}, a - 4.0f, 700.0f), Polar({0, 80}, a + 4.0f, 700.0f)}),
               Hex(0xFF4A7A, 0.05f));
    }
    Lettering title;
    title.height = 62.0f;
    title.weight = 0.14f;
    title.slant = 0.1f;
    title.top = Hex(0xFFD0DC);
    title.bottom = Hex(0xFF5A7A);
    title.outline = Hex(0x12060E);
    title.outlineWidth = 0.1f;
    DrawText(p, "DEFEATED", {0, 205}, title);
    // This must return before pulse[frame] is read, since a negative frame would index outside the
    // array.
    if (frame < 0) {
        Heart(p, {0, 80}, 78.0f, Hex(0xE83A5A), true, 0.05f);
        return;
    }
    const float pulse[4] = {0.0f, 0.06f, 0.12f, 0.05f};
    // The beat swells the heart by half the pulse and opens the crack by all of it. Frame 2 gives
    // a size of about 82.7 and a crack of 0.17; frame 0 matches the still picture's heart.
    Heart(p, {0, 80}, 78.0f * (1.0f + pulse[frame] * 0.5f), Hex(0xE83A5A), true, 0.05f + pulse[frame]);
    // Music notes drifting down.
    for (int i = 0; i < 4; ++i) {
        // The notes stand at x -360, -190, 190 and 360, two on each side of the heart.
        const float x = (i < 2 ? -360.0f : 190.0f) + 170.0f * static_cast<float>(i % 2);
        // Each note falls 40 pixels per frame from its own starting height, and fmod sends it back
        // towards 180 after 260 pixels. The fourth note is at -70 in frame 1 and at 150 in frame
        // 2.
        const float y = 180.0f - std::fmod(40.0f * frame + 70.0f * i, 260.0f);
        const V2 n{x, y};
        p.FillOutlined(Union(Ellipse(n, {13, 10}, 20.0f), Capsule(n + V2{11, 3}, n + V2{11, 45}, 3.0f)),
                       Hex(0x8A6AC8, 0.8f), Hex(0x12060E, 0.8f), 3.0f);
    }
}

}  // namespace

std::vector<SpriteImage> DrawInterface() {
    std::vector<SpriteImage> out;
    Badge(out, "Sick", "SICK!", Hex(0xFFFFFF), Hex(0x7AE8FF), Hex(0xB64CE0), true);
    Badge(out, "Good", "GOOD!", Hex(0xEAFFC8), Hex(0x3ACB4A), Hex(0x2A8A4A), false);
    Badge(out, "Bad", "BAD", Hex(0xFFF2B0), Hex(0xFF9A2A), Hex(0xB8602A), false);
    Badge(out, "Shit", "SHIT", Hex(0xF2D8B8), Hex(0x9A6A40), Hex(0x5A3A22), false);
    Badge(out, "Miss", "MISS", Hex(0xFFD0D4), Hex(0xE03A4A), Hex(0x4A4A5A), false);
    CountdownStep(out, "Three", "3", Hex(0xF04A5A), 230.0f);
    CountdownStep(out, "Two", "2", Hex(0x2AA8F2), 230.0f);
    CountdownStep(out, "One", "1", Hex(0x3CCB5A), 230.0f);
    CountdownStep(out, "Go", "GO!", Hex(0xFFC83A), 190.0f);
    {
        SpriteImage s = Canvas("Health/Back", 652, 38);
        Painter p = PixelPainter(s);
        // The box stops 4 pixels short of the canvas on each side, which leaves room for the
        // 4-pixel outline.
        p.FillOutlined(Box({0, 0}, {322, 15}, 14), Linear({0, 15}, Hex(0xFF6A7A), {0, -15}, Hex(0xB02A3A)), kInk, 4.0f);
        out.push_back(std::move(s));
    }
    {
        SpriteImage s = Canvas("Health/Fill", 640, 26);
        Painter p = PixelPainter(s);
        // The box fills the canvas to its edges without corners or ink, and the shading only runs
        // vertically, so the columns look alike wherever the bar is cut. It is 6 pixels smaller
        // than the back on each side.
        p.Fill(Box({0, 0}, {320, 13}), Linear({0, 13}, Hex(0x9AF08A), {0, -13}, Hex(0x2AA84A)));
        p.Fill(Box({0, 6}, {320, 3}), Hex(0xFFFFFF, 0.35f));
        out.push_back(std::move(s));
    }
    {
        SpriteImage s = Canvas("Button/Pause", 100, 100);
        Painter p = PixelPainter(s);
        p.FillOutlined(Circle({0, 0}, 44), Linear({0, 44}, Hex(0x6A5AC8), {0, -44}, Hex(0x3A2A80)), kInk, 4.0f);
        for (float x : {-11.0f, 11.0f}) p.FillOutlined(Box({x, 0}, {6, 19}, 3), Hex(0xFFFFFF), kInk, 2.5f);
        out.push_back(std::move(s));
    }
    Pill(out, "Resume", "RESUME", Hex(0x3CCB5A), 0);
    Pill(out, "Retry", "RETRY", Hex(0x2AA8F2), 1);
    Pill(out, "Home", "HOME", Hex(0xF09A3A), 2);
    Pill(out, "NextTrack", "NEXT TRACK", Hex(0xB64CE0), 3);
    {
        // The keyboard focus: a bright ring drawn round a button (400 × 100 plus 20 on each side).
        SpriteImage s = Canvas("Button/Focus", 440, 140);
        Painter p = PixelPainter(s);
        p.Fill(Box({0, 2}, {218, 68}, 68), Hex(0xFFD23A, 0.35f));
        // Centred on y 2 like the body in Pill. The hole's half size of 192 by 44 is 2 pixels more
        // than that body's 190 by 42, so a change to the button's size has to be made here too.
        p.FillOutlined(Subtract(Box({0, 2}, {212, 62}, 62), Box({0, 2}, {192, 44}, 44)),
                       Linear({0, 62}, Hex(0xFFF3A0), {0, -62}, Hex(0xFFB21A)), kInk, 4.0f);
        out.push_back(std::move(s));
    }
    {
        SpriteImage s = Canvas("Pause/Title", 600, 140);
        Painter p = PixelPainter(s);
        // Spacing is left at Lettering's default of 0.22, which makes the word about 490 pixels
        // wide on a canvas of 600.
        Lettering style;
        style.height = 96.0f;
        style.weight = 0.14f;
        style.slant = 0.1f;
        style.top = Hex(0xFFFFFF);
        style.bottom = Hex(0xB8C8FF);
        style.outline = kInk;
        style.outlineWidth = 0.09f;
        DrawText(p, "PAUSED", {0, 0}, style);
        out.push_back(std::move(s));
    }
    return out;
}

// Returns the still background first and then the four frames, all on canvases of the same size so
// that they line up when swapped.
std::vector<SpriteImage> DrawDefeat() {
    std::vector<SpriteImage> out;
    SpriteImage back = Canvas("Defeat/Background", 960, 540);
    DefeatPicture(back, -1);
    out.push_back(std::move(back));
    for (int f = 0; f < 4; ++f) {
        SpriteImage frame = Canvas("Defeat/Frame_" + std::to_string(f), 960, 540);
        DefeatPicture(frame, f);
        out.push_back(std::move(frame));
    }
    return out;
}

}  // namespace artgen
