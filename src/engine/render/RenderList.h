// RenderList: what one frame shows, as a flat list of draw commands in drawing order — each
// camera's clear (unless it draws over the others) and the sprites on its layers (by sorting
// order, then farthest first), then each canvas's
// elements (by canvas order, then parents before children, earlier siblings first), each clipped
// by the masks above it. Built from
// the engine's render registry for a target of a given size in pixels; the backend draws it and
// tests read it to check what a person would see. Building writes the target's size into the
// cameras and canvases (their aspect and scale follow the screen), and tells sprite renderers
// whether a camera's view holds them (their objects hear it when that changes, after the list is
// built). The engine's render settings are applied: the Flat ambient tint on world sprites, the
// sky behind each clearing camera. Steady-state builds allocate nothing: the list and its
// scratch space keep their capacity.
#pragma once

#include "engine/core/Color.h"
#include "engine/events/Lifetime.h"
#include "engine/render/Rect.h"
#include "engine/render/Vector2.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class Camera;
class Canvas;
class Component;
class Engine;
class RenderRegistry;
class SceneObject;
struct RenderSettings;
class Sprite;
class SpriteRenderer;

// A rectangle of target pixels, x right and y down from the top-left corner.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct DrawCommand {
    enum class Kind : std::uint8_t {
        Clear,   // the whole target (or the clip) in `color`
        Sprite,  // `sprite`'s part uvMin..uvMax over the quad `corners`, tinted by `color`
        Solid,   // the quad `corners` in `color`
        Text,    // `text` in `color` at `fontPixels`, aligned in the quad's bounding box
    };
    enum class Align : std::uint8_t { Left, Center, Right };

    Kind kind = Kind::Solid;
    // The renderer, image or label that asked for it (nullptr for a clear).
    const Component* source = nullptr;
    const Sprite* sprite = nullptr;
    // Target pixels (y down): the picture's lower-left, lower-right, upper-right and upper-left
    // corners as authored, so rotation and flips are in where the corners land.
    std::array<Vector2, 4> corners{};
    // The part of the sprite shown, as fractions from its lower-left corner (a fill, a tile).
    Vector2 uvMin{0.0f, 0.0f};
    Vector2 uvMax{1.0f, 1.0f};
    Color color = Color::White();
    // Text: points into the label, valid until the label changes (draw the list in the frame
    // that built it).
    std::string_view text;
    // The label's size in target pixels before any scale on the element, and that scale: text is
    // laid out at fontPixels and the picture grown by textScale, so a pop-up does not re-render it.
    int fontPixels = 0;
    float textScale = 1.0f;
    Align align = Align::Center;
    // Text: a text field's caret goes at the end of the words.
    bool caret = false;
    bool clipped = false;
    PixelRect clip;

    // The bounding box of the corners.
    Rect Bounds() const;
    Vector2 Center() const;
};

class RenderList {
public:
    // Rebuilds the list for a target of width × height pixels from what `engine` has enabled.
    void Build(Engine& engine, int width, int height);

    const std::vector<DrawCommand>& Commands() const { return _commands; }
    int Width() const { return _width; }
    int Height() const { return _height; }

    // The first command made by `source`, or nullptr; tests use it to find an element's picture.
    const DrawCommand* Find(const Component& source) const;

private:
    void AddWorld(Camera& camera, const RenderSettings& settings);
    // After the cameras: renderers whose being in a camera's view changed tell their objects.
    void UpdateVisibility(const RenderRegistry& registry);
    void AddCanvas(Canvas& canvas);
    void AddElement(const SceneObject& object, const Canvas& canvas, float scale, double unscaledTime);

    std::vector<DrawCommand> _commands;
    std::vector<Camera*> _cameras;
    std::vector<Canvas*> _canvases;
    struct Queued {
        const void* renderer;
        int order;
        float depth;
        std::uint64_t serial;
        int layer;
        // The renderer's local frame in the world: its origin and its two axes, found once.
        Vector2 origin, ax, ay;
    };
    std::vector<Queued> _sprites;
    struct Visit {
        const SceneObject* object;
        std::size_t clipDepth;
    };
    std::vector<Visit> _stack;
    std::vector<PixelRect> _clips;
    struct Seen {
        SpriteRenderer* renderer;
        LivenessToken token;
        bool visible;
    };
    std::vector<Seen> _seenChanges;
    // This build's number, unique in the process (renderers remember the last build that saw them).
    std::uint64_t _build = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace bopper
