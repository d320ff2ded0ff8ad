// Raster: distance functions, paints, transforms and the coverage fill.
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Builds shapes as lambdas that return a signed distance, each paired with a box, and fills them
// into a pixel buffer. Painter::Fill sends the box through the top transform to choose pixels,
// then maps each pixel centre back to ask the shape for a distance and the paint for a colour. A
// box that is too small therefore clips its shape, while one too large only costs time. Colours
// stay straight until Fill multiplies them by alpha; Blend then works on premultiplied values, and
// ToRgba8 divides the alpha out again.
constexpr float kPi = 3.14159265358979f;

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}
float Clamp01(float v) {
    return std::min(1.0f, std::max(0.0f, v));
}

// Projects p onto the segment and clamps the result to its ends. With a = (0,0), b = (10,0) and p
// = (13,4), h is 1.3 clamped to 1, leaving the offset (3,4) and a distance of 5. A segment of no
// length measures from a.
float SegmentDistance(V2 p, V2 a, V2 b) {
    const V2 pa = p - a, ba = b - a;
    const float l2 = Dot(ba, ba);
    const float h = l2 > 0.0f ? Clamp01(Dot(pa, ba) / l2) : 0.0f;
    return Length(pa - ba * h);
}

void Bounds(const std::vector<V2>& points, float margin, V2& min, V2& max) {
    // Starting inside out lets the first point replace both corners; an empty list leaves the box
    // inverted.
    min = {1e9f, 1e9f};
    max = {-1e9f, -1e9f};
    for (const V2& p : points) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    min = min - V2{margin, margin};
    max = max + V2{margin, margin};
}

}  // namespace

float Dot(V2 a, V2 b) {
    return a.x * b.x + a.y * b.y;
}
float Length(V2 a) {
    return std::sqrt(Dot(a, a));
}
V2 Lerp(V2 a, V2 b, float t) {
    return a + (b - a) * t;
}
V2 Rotated(V2 v, float degrees) {
    const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
V2 Polar(V2 from, float degrees, float length) {
    return from + V2{std::cos(Radians(degrees)), std::sin(Radians(degrees))} * length;
}

// Takes the bytes as 0xRRGGBB: 0xFF8000 gives r = 1, g = 128/255 (about 0.5) and b = 0.
Rgba Hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba Shade(Rgba c, float amount) {
    // The target carries c's own alpha, so Mix leaves alpha alone. An amount of -0.25 takes a
    // channel from 0.8 to 0.6.
    const Rgba towards = amount < 0.0f ? Rgba{0.0f, 0.0f, 0.0f, c.a} : Rgba{1.0f, 1.0f, 1.0f, c.a};
    return Mix(c, towards, std::fabs(amount));
}
Rgba WithAlpha(Rgba c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

Shape Circle(V2 centre, float radius) {
    return {[=](V2 p) { return Length(p - centre) - radius; }, centre - V2{radius, radius},
            centre + V2{radius, radius}};
}

Shape Ellipse(V2 centre, V2 radii, float degrees) {
    // The floor keeps the divisions below finite for a flat ellipse.
    const float rx = std::max(radii.x, 1e-4f), ry = std::max(radii.y, 1e-4f);
    // A square of the larger radius holds the ellipse at every angle, so the box needs no turning.
    const float big = std::max(rx, ry);
    return {[=](V2 p) {
                const V2 q = Rotated(p - centre, -degrees);
                const float k0 = Length({q.x / rx, q.y / ry});
                // k0 is 1 on the outline, and k1 turns the excess into a length. The result is
                // zero exactly on the edge but only approximate away from it, so a grown ellipse
                // is not evenly thick all round.
                const float k1 = Length({q.x / (rx * rx), q.y / (ry * ry)});
                // At the centre k1 is zero and the quotient undefined; the depth there is the
                // smaller radius.
                if (k1 <= 1e-9f) return -std::min(rx, ry);
                return k0 * (k0 - 1.0f) / k1;
            },
            centre - V2{big, big}, centre + V2{big, big}};
}

Shape Box(V2 centre, V2 half, float radius, float degrees) {
    // A corner radius larger than the shorter half-side would turn the inner rectangle inside out.
    const float r = std::min(radius, std::min(half.x, half.y));
    const float reach = Length(half);
    return {[=](V2 p) {
                const V2 q0 = Rotated(p - centre, -degrees);
                // Folds the point into one quadrant and measures from the corner of the rectangle
                // shrunk by r. For half (3,2), r = 0 and p at (6,6) from the centre, q is (3,4)
                // and the distance 5; at the centre itself q is (-3,-2) and the result -2.
                const V2 q{std::fabs(q0.x) - half.x + r, std::fabs(q0.y) - half.y + r};
                const V2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
                return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - r;
            },
            centre - V2{reach, reach}, centre + V2{reach, reach}};
}

Shape Capsule(V2 a, V2 b, float ra, float rb) {
    V2 min, max;
    Bounds({a, b}, std::max(ra, rb), min, max);
    const V2 ba = b - a;
    const float l2 = Dot(ba, ba);
    const float rr = ra - rb;
    // The squared length of the straight side touching both circles. Ends 5 apart with radii 4 and
    // 1 give 25 - 9 = 16, a side of length 4; at zero or below there is no such side.
    const float a2 = l2 - rr * rr;
    if (l2 < 1e-8f || a2 < 1e-6f) {
        // One end's circle holds the other: the larger circle is the shape.
        return Union(Circle(a, ra), Circle(b, rb));
    }
    const float il2 = 1.0f / l2;
    return {[=](V2 p) {
                const V2 pa = p - a;
                const float y = Dot(pa, ba);
                const float z = y - l2;
                // w is the offset square to the axis, scaled by l2, so x2, y2 and z2 all carry l2
                // squared. Multiplying by il2 after the root removes it: sqrt(x2 + y2) * il2 is
                // the plain distance from a.
                const V2 w = pa * l2 - ba * y;
                const float x2 = Dot(w, w);
                const float y2 = y * y * l2;
                const float z2 = z * z * l2;
                const float k = (rr > 0.0f ? 1.0f : rr < 0.0f ? -1.0f : 0.0f) * rr * rr * x2;
                // Chooses the nearest part of the outline: b's circle, then a's, otherwise the
                // slanted side. The taper shifts the borders between these parts through k; with
                // equal radii k is zero and they lie square across the ends.
                if ((z > 0.0f ? 1.0f : z < 0.0f ? -1.0f : 0.0f) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - rb;
                if ((y > 0.0f ? 1.0f : y < 0.0f ? -1.0f : 0.0f) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - ra;
                return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - ra;
            },
            min, max};
}

Shape Capsule(V2 a, V2 b, float radius) {
    V2 min, max;
    Bounds({a, b}, radius, min, max);
    return {[=](V2 p) { return SegmentDistance(p, a, b) - radius; }, min, max};
}

Shape Polygon(std::vector<V2> points) {
    V2 min, max;
    Bounds(points, 0.0f, min, max);
    return {[pts = std::move(points)](V2 p) {
                const std::size_t n = pts.size();
                if (n < 3) return 1e9f;
                // Distances stay squared through the loop, so only one root is taken at the end.
                float d = Dot(p - pts[0], p - pts[0]);
                float s = 1.0f;
                // j trails i and starts at the last point, which brings in the closing edge.
                for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
                    const V2 e = pts[j] - pts[i];
                    const V2 w = p - pts[i];
                    const float l2 = Dot(e, e);
                    const V2 b = w - e * (l2 > 0.0f ? Clamp01(Dot(w, e) / l2) : 0.0f);
                    d = std::min(d, Dot(b, b));
                    // Flips the sign for each edge crossed by a horizontal ray from p, so an odd
                    // count ends negative, meaning inside. Pairing >= with < makes a corner shared
                    // by two edges of a rising or falling outline count once, not twice.
                    const bool c1 = p.y >= pts[i].y, c2 = p.y<pts[j].y, c3 = e.x * w.y> e.y * w.x;
                    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
                }
                return s * std::sqrt(d);
            },
            min, max};
}

Shape Stroke(std::vector<V2> points, float radius, bool closed) {
    if (closed && !points.empty()) points.push_back(points.front());
    V2 min, max;
    Bounds(points, radius, min, max);
    return {[pts = std::move(points), radius](V2 p) {
                // A single point has no segment to measure, so it is drawn as a dot.
                if (pts.size() == 1) return Length(p - pts[0]) - radius;
                float d = 1e9f;
                for (std::size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
                return d - radius;
            },
            min, max};
}

std::vector<V2> Bezier(V2 a, V2 control, V2 b, int steps) {
    std::vector<V2> out;
    // Gives steps + 1 points, both ends included. The count must be at least 1, since t divides by
    // it.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        out.push_back(Lerp(Lerp(a, control, t), Lerp(control, b, t), t));
    }
    return out;
}

std::vector<V2> Bezier(V2 a, V2 c1, V2 c2, V2 b, int steps) {
    std::vector<V2> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const V2 p = Lerp(Lerp(a, c1, t), Lerp(c1, c2, t), t), q = Lerp(Lerp(c1, c2, t), Lerp(c2, b, t), t);
        out.push_back(Lerp(p, q, t));
    }
    return out;
}

std::vector<V2> Arc(V2 centre, V2 radii, float fromDegrees, float toDegrees, int steps) {
    std::vector<V2> out;
    for (int i = 0; i <= steps; ++i) {
        // The angle is the ellipse's parameter, not the direction seen from the centre: radii
        // (2,1) at 45 degrees give about (1.41, 0.71), which lies near 27 degrees. An end angle
        // below the start runs clockwise.
        const float t =
            Radians(fromDegrees + (toDegrees - fromDegrees) * static_cast<float>(i) / static_cast<float>(steps));
        out.push_back(centre + V2{std::cos(t) * radii.x, std::sin(t) * radii.y});
    }
    return out;
}

Shape Star(V2 centre, float outer, float inner, int points, float degrees) {
    std::vector<V2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate at half the tip spacing: five tips make ten corners 36
        // degrees apart.
        const float angle = degrees + 180.0f * static_cast<float>(i) / static_cast<float>(points);
        pts.push_back(Polar(centre, angle, i % 2 == 0 ? outer : inner));
    }
    return Polygon(std::move(pts));
}

Shape Union(Shape a, Shape b) {
    const V2 min{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)};
    const V2 max{std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)};
    return {[fa = std::move(a.sdf), fb = std::move(b.sdf)](V2 p) { return std::min(fa(p), fb(p)); }, min, max};
}

Shape Intersect(Shape a, Shape b) {
    const V2 min{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)};
    const V2 max{std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)};
    return {[fa = std::move(a.sdf), fb = std::move(b.sdf)](V2 p) { return std::max(fa(p), fb(p)); }, min, max};
}

Shape Subtract(Shape a, Shape b) {
    const V2 min = a.min, max = a.max;
    // Negating b's distance swaps its inside and outside. Cutting never adds area, so a's box
    // still holds the result.
    return {[fa = std::move(a.sdf), fb = std::move(b.sdf)](V2 p) { return std::max(fa(p), -fb(p)); }, min, max};
}

Shape Grow(Shape a, float amount) {
    // Shrinking keeps the old box, which is larger than needed but still encloses the shape.
    const V2 margin{std::max(amount, 0.0f), std::max(amount, 0.0f)};
    return {[f = std::move(a.sdf), amount](V2 p) { return f(p) - amount; }, a.min - margin, a.max + margin};
}

Paint Solid(Rgba colour) {
    return [colour](V2) { return colour; };
}

Paint Linear(V2 p0, Rgba c0, V2 p1, Rgba c1) {
    const V2 axis = p1 - p0;
    // The floor avoids dividing by zero when both ends coincide; the paint is then c0 everywhere.
    const float l2 = std::max(Dot(axis, axis), 1e-9f);
    return [=](V2 p) { return Mix(c0, c1, Clamp01(Dot(p - p0, axis) / l2)); };
}

Paint Radial(V2 centre, float radius, Rgba inner, Rgba outer) {
    return [=](V2 p) { return Mix(inner, outer, Clamp01(Length(p - centre) / std::max(radius, 1e-6f))); };
}

Xform Xform::Translate(V2 by) {
    return {1.0f, 0.0f, 0.0f, 1.0f, by.x, by.y};
}
Xform Xform::Rotate(float degrees) {
    const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    return {c, s, -s, c, 0.0f, 0.0f};
}
Xform Xform::Scale(float s) {
    return {s, 0.0f, 0.0f, s, 0.0f, 0.0f};
}
Xform Xform::Scale(float sx, float sy) {
    return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f};
}
Xform Xform::MirrorX() {
    return {-1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
}

V2 Xform::Apply(V2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Xform Xform::Inverse() const {
    const float det = a * d - b * c;
    const float id = det != 0.0f ? 1.0f / det : 0.0f;
    Xform inv{d * id, -b * id, -c * id, a * id, 0.0f, 0.0f};
    // The offset is the old one sent through the inverted linear part and negated: x' = 2x + 10
    // inverts to x = 0.5x' - 5.
    inv.tx = -(inv.a * tx + inv.c * ty);
    inv.ty = -(inv.b * tx + inv.d * ty);
    return inv;
}

float Xform::Magnification() const {
    // The absolute value is needed because a mirror or the painter's flipped y axis makes the
    // determinant negative. The result is exact for similarities only: Scale(4, 1) reports 2 for
    // both axes.
    return std::sqrt(std::fabs(a * d - b * c));
}

// The right-hand map acts first, which is what lets Push place a local transform inside the
// current one.
Xform operator*(const Xform& o, const Xform& i) {
    return {o.a * i.a + o.c * i.b, o.b * i.a + o.d * i.b,          o.a * i.c + o.c * i.d,
            o.b * i.c + o.d * i.d, o.a * i.tx + o.c * i.ty + o.tx, o.b * i.tx + o.d * i.ty + o.ty};
}

// The pixel count reads _width and _height, so they must stay declared before _pixels. The fill
// colour is spelled out because a default Rgba is opaque.
Pixmap::Pixmap(int width, int height)
    : _width(std::max(width, 0)),
      _height(std::max(height, 0)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), Rgba{0.0f, 0.0f, 0.0f, 0.0f}) {}

void Pixmap::Blend(int x, int y, Rgba s, float coverage) {
    // Pixels off the buffer are dropped silently, which lets Draw place a pixmap partly over the
    // edge.
    if (x < 0 || y < 0 || x >= _width || y >= _height || coverage <= 0.0f) return;
    Rgba& d = At(x, y);
    // The share of the old pixel that still shows. Half-transparent white at coverage 0.5 over
    // opaque black gives k = 0.75, so red becomes 0.25 and alpha stays 1.
    const float k = 1.0f - s.a * coverage;
    d = {s.r * coverage + d.r * k, s.g * coverage + d.g * k, s.b * coverage + d.b * k, s.a * coverage + d.a * k};
}

std::vector<std::uint8_t> Pixmap::ToRgba8() const {
    std::vector<std::uint8_t> out(_pixels.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < _pixels.size(); ++i) {
        const Rgba& p = _pixels[i];
        const float a = Clamp01(p.a);
        // A fully transparent pixel has no colour to recover, so it comes out as four zero bytes.
        const float inv = a > 0.0f ? 1.0f / a : 0.0f;
        out[i * 4 + 0] = byte(p.r * inv);
        out[i * 4 + 1] = byte(p.g * inv);
        out[i * 4 + 2] = byte(p.b * inv);
        out[i * 4 + 3] = byte(a);
    }
    return out;
}

void Pixmap::Tint(Rgba tint, float amount) {
    for (Rgba& p : _pixels) {
        if (p.a <= 0.0f) continue;
        // Mixing has to happen on straight colour, so alpha is divided out here and multiplied
        // back below; the skip above keeps that from dividing by zero.
        const Rgba straight{p.r / p.a, p.g / p.a, p.b / p.a, p.a};
        const Rgba moved = Mix(straight, WithAlpha(tint, p.a), amount);
        p = {moved.r * p.a, moved.g * p.a, moved.b * p.a, p.a};
    }
}

void Pixmap::Draw(const Pixmap& other, int x, int y) {
    for (int j = 0; j < other.Height(); ++j)
        for (int i = 0; i < other.Width(); ++i) Blend(x + i, y + j, other.At(i, j), 1.0f);
}

Painter::Painter(Pixmap& target, float pixelsPerUnit, V2 originPixel) : _target(&target) {
    // The base map negates y, since art units go up and rows go down. At 100 pixels per unit with
    // the origin at pixel (50,200), the art point (0.5,1) lands on (100,100). The pixmap is held
    // by pointer and must outlive the painter.
    _stack.push_back({pixelsPerUnit, 0.0f, 0.0f, -pixelsPerUnit, originPixel.x, originPixel.y});
}

void Painter::Push(const Xform& local) {
    // Each entry is the whole map down to pixels, so Pop restores the parent without inverting
    // anything.
    _stack.push_back(_stack.back() * local);
}
void Painter::Pop() {
    // The base map stays put even after an extra Pop, so the stack is never empty when Fill reads
    // its top.
    if (_stack.size() > 1) _stack.pop_back();
}

void Painter::Fill(const Shape& shape, const Paint& paint) {
    const Xform& m = _stack.back();
    const Xform inv = m.Inverse();
    const float magnification = m.Magnification();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    // All four corners are mapped because a turn or mirror can make any of them the extreme one.
    for (V2 corner : {shape.min, V2{shape.max.x, shape.min.y}, shape.max, V2{shape.min.x, shape.max.y}}) {
        const V2 p = m.Apply(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // The two spare pixels leave room for the soft edge, which reaches half a pixel beyond the
    // outline; clamping keeps the loop on the target.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 2);
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 2);
    const int ix1 = std::min(_target->Width() - 1, static_cast<int>(std::ceil(x1)) + 2);
    const int iy1 = std::min(_target->Height() - 1, static_cast<int>(std::ceil(y1)) + 2);
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            const V2 p = inv.Apply({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            // Scales the distance from shape units to pixels, so the soft edge is equally wide at
            // every zoom.
            const float d = shape.sdf(p) * magnification;
            if (d >= 0.5f) continue;
            // A ramp one pixel wide centred on the outline: d = 0 gives 0.5, d = 0.2 gives 0.3,
            // and d = -0.5 or less gives full cover.
            const float coverage = Clamp01(0.5f - d);
            const Rgba c = paint(p);
            const float a = c.a * opacity;
            _target->Blend(x, y, {c.r * a, c.g * a, c.b * a, a}, coverage);
        }
    }
}

void Painter::FillOutlined(const Shape& shape, const Paint& paint, Rgba line, float width) {
    // The grown shape is filled whole, not as a ring, so the line colour shows through a
    // translucent paint. The width is in current units and scales with the transform.
    Fill(Grow(shape, width), line);
    Fill(shape, paint);
}

}  // namespace artgen
