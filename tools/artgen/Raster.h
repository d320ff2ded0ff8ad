// Raster: the drawing core of the picture generator. Shapes are signed distance functions in their
// own units (negative inside), painted into a premultiplied RGBA buffer with coverage taken from the
// distance at each pixel centre, which anti-aliases every edge. A painter carries a stack of
// similarity transforms (move, turn, uniform scale, mirror), so a figure is drawn joint by joint.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

struct V2 {
    float x = 0.0f;
    float y = 0.0f;

    friend V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
    friend V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
    friend V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
    friend V2 operator*(float s, V2 a) { return {a.x * s, a.y * s}; }
};

float Dot(V2 a, V2 b);
float Length(V2 a);
V2 Lerp(V2 a, V2 b, float t);
// `v` turned by `degrees` counter-clockwise.
V2 Rotated(V2 v, float degrees);
// The point at `degrees` (0 along +x, counter-clockwise) and `length` from `from`.
V2 Polar(V2 from, float degrees, float length);

// Straight (not premultiplied) colour, 0 to 1.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
// Towards black (amount < 0) or white (amount > 0), alpha kept.
Rgba Shade(Rgba c, float amount);
Rgba WithAlpha(Rgba c, float alpha);

// A shape: its distance function and the box (in its own units) outside which it is empty.
struct Shape {
    std::function<float(V2)> sdf;
    V2 min;
    V2 max;
};

Shape Circle(V2 centre, float radius);
Shape Ellipse(V2 centre, V2 radii, float degrees = 0.0f);
// A rectangle of half-size `half` with corners rounded by `radius`, turned about its centre.
Shape Box(V2 centre, V2 half, float radius = 0.0f, float degrees = 0.0f);
// A thick line from a to b, ra wide (radius) at a and rb at b, with round ends.
Shape Capsule(V2 a, V2 b, float ra, float rb);
Shape Capsule(V2 a, V2 b, float radius);
// A closed polygon (any winding, even-odd inside).
Shape Polygon(std::vector<V2> points);
// A polyline of half-width `radius` with round joints and ends.
Shape Stroke(std::vector<V2> points, float radius, bool closed = false);
// Points along curves, ends included.
std::vector<V2> Bezier(V2 a, V2 control, V2 b, int steps = 12);
std::vector<V2> Bezier(V2 a, V2 c1, V2 c2, V2 b, int steps = 16);
// Points on an arc of an ellipse from `fromDegrees` to `toDegrees`.
std::vector<V2> Arc(V2 centre, V2 radii, float fromDegrees, float toDegrees, int steps = 16);
// A star of `points` tips between the two radii, the first tip at `degrees`.
Shape Star(V2 centre, float outer, float inner, int points, float degrees = 90.0f);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grown outwards by `amount` (shrunk for a negative one).
Shape Grow(Shape a, float amount);

// The colour of a shape at a point of its own units.
using Paint = std::function<Rgba(V2)>;
Paint Solid(Rgba colour);
// From c0 at p0 to c1 at p1, constant beyond the ends.
Paint Linear(V2 p0, Rgba c0, V2 p1, Rgba c1);
Paint Radial(V2 centre, float radius, Rgba inner, Rgba outer);

// An affine map x' = a x + c y + tx, y' = b x + d y + ty; the painter's maps are similarities.
struct Xform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Xform Translate(V2 by);
    static Xform Rotate(float degrees);
    static Xform Scale(float s);
    static Xform Scale(float sx, float sy);
    static Xform MirrorX();
    V2 Apply(V2 p) const;
    Xform Inverse() const;
    // How much it magnifies lengths (the square root of the determinant's size).
    float Magnification() const;
    friend Xform operator*(const Xform& outer, const Xform& inner);
};

// Premultiplied RGBA pixels, rows from the top.
class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height);
    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<Rgba>& Pixels() const { return _pixels; }
    std::vector<Rgba>& Pixels() { return _pixels; }
    Rgba& At(int x, int y) { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    const Rgba& At(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    // `premultiplied` laid over the pixel with `coverage`.
    void Blend(int x, int y, Rgba premultiplied, float coverage);
    // Straight 8-bit RGBA, rows from the top.
    std::vector<std::uint8_t> ToRgba8() const;
    // Each pixel's colour moved `amount` of the way to `tint` (alpha kept).
    void Tint(Rgba tint, float amount);
    // `other` drawn over this at (x, y).
    void Draw(const Pixmap& other, int x, int y);

private:
    int _width = 0;
    int _height = 0;
    std::vector<Rgba> _pixels;
};

// Draws in art units (y up) onto a pixmap: `pixelsPerUnit`, and the pixel where the art origin lies.
class Painter {
public:
    Painter(Pixmap& target, float pixelsPerUnit, V2 originPixel);

    void Push(const Xform& local);
    void Pop();
    // The whole map from current units to pixels.
    const Xform& Current() const { return _stack.back(); }

    void Fill(const Shape& shape, const Paint& paint);
    void Fill(const Shape& shape, Rgba colour) { Fill(shape, Solid(colour)); }
    // The shape with a line of `width` units around it: the line first, the fill inside it.
    void FillOutlined(const Shape& shape, const Paint& paint, Rgba line, float width);
    void FillOutlined(const Shape& shape, Rgba colour, Rgba line, float width) {
        FillOutlined(shape, Solid(colour), line, width);
    }

    // Multiplies the alpha of everything drawn.
    float opacity = 1.0f;

private:
    Pixmap* _target;
    std::vector<Xform> _stack;
};

// Keeps a transform pushed for a scope.
class Scoped {
public:
    Scoped(Painter& painter, const Xform& local) : _painter(painter) { _painter.Push(local); }
    ~Scoped() { _painter.Pop(); }
    Scoped(const Scoped&) = delete;
    Scoped& operator=(const Scoped&) = delete;

private:
    Painter& _painter;
};

}  // namespace artgen
