// RenderList: gathering a frame's draw commands from the render registry.
#include "engine/render/RenderList.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

#include <algorithm>
#include <cmath>

namespace bopper {
namespace {

// More tiles than this in one tiled renderer are drawn stretched instead (a runaway size).
constexpr int kMaxTiles = 256;

// Turns the scene into a flat list of draw commands in painting order, with corners in target
// pixels and y growing downwards. Build queues the visible sprites once, sorted, then lets the
// cameras in depth order add their clear, sky and sprites, and after them the canvases add their
// element trees, so interface lies over world. While adding sprites, AddWorld stamps the ones in
// view with the build's number; UpdateVisibility compares those stamps with the previous state and
// reports the changes last.
bool Drawable(const SceneObject& object) {
    return object.IsAlive() && !object.IsDestroyRequested() && object.IsActiveInHierarchy();
}

// Rectangles {0, 0, 10, 10} and {6, 4, 10, 10} share {6, 4, 4, 6}. Where they do not meet, the
// size is held at 0 instead of going negative.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

DrawCommand::Align AlignOf(Text::Alignment alignment) {
    switch (alignment) {
        case Text::Alignment::Left: return DrawCommand::Align::Left;
        case Text::Alignment::Right: return DrawCommand::Align::Right;
        case Text::Alignment::Center: break;
    }
    return DrawCommand::Align::Center;
}

}  // namespace

// Searches all the corners because a rotated or flipped quad can have its extremes at any of them.
Rect DrawCommand::Bounds() const {
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vector2 DrawCommand::Center() const {
    return {(corners[0].x + corners[1].x + corners[2].x + corners[3].x) * 0.25f,
            (corners[0].y + corners[1].y + corners[2].y + corners[3].y) * 0.25f};
}

// A tiled sprite has several commands under one source; the first one queued is returned.
const DrawCommand* RenderList::Find(const Component& source) const {
    for (const DrawCommand& command : _commands) {
        if (command.source == &source) return &command;
    }
    return nullptr;
}

void RenderList::Build(Engine& engine, int width, int height) {
    _commands.clear();
    _width = std::max(0, width);
    _height = std::max(0, height);
    // Leaves the list empty and skips the visibility pass, so a target without area sends no
    // visibility changes.
    if (_width == 0 || _height == 0) return;
    const RenderRegistry& registry = engine.GetRenderables();

    // The sprites in drawing order, once for every camera.
    _sprites.clear();
    for (SpriteRenderer* renderer : registry.SpriteRenderers()) {
        if (!renderer->IsVisible() || !Drawable(renderer->GetSceneObject())) continue;
        // The local origin and the ends of the unit x and y axes. Once transformed, their
        // differences carry the object's rotation and scale, so AddWorld can place any corner as
        // origin + ax × lx + ay × ly without going back to the transform.
        Vector3 frame[3] = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}};
        renderer->GetTransform().TransformPoints(frame);
        const Vector2 origin{frame[0].x, frame[0].y};
        _sprites.push_back({renderer, renderer->sortingOrder, frame[0].z, renderer->InstanceId(),
                            renderer->GetSceneObject().RenderLayer(), origin,
                            Vector2{frame[1].x, frame[1].y} - origin, Vector2{frame[2].x, frame[2].y} - origin});
    }
    // std::sort does not keep equal elements in order, so the instance id settles ties; otherwise
    // overlapping sprites of equal order and depth could swap between frames.
    std::sort(_sprites.begin(), _sprites.end(), [](const Queued& a, const Queued& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;  // the camera looks along +z: far ones first
        return a.serial < b.serial;
    });

    // Sorted as a copy, which leaves the registry's own order alone.
    _cameras.assign(registry.Cameras().begin(), registry.Cameras().end());
    std::sort(_cameras.begin(), _cameras.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->InstanceId() < b->InstanceId();
    });
    // Shared by all render lists, so a stamp left on a sprite by another list's build cannot pass
    // for one of this build.
    static std::uint64_t builds = 0;
    _build = ++builds;
    for (Camera* camera : _cameras) {
        if (camera->IsActiveAndEnabled() && Drawable(camera->GetSceneObject())) AddWorld(*camera, registry.settings);
    }

    _canvases.assign(registry.Canvases().begin(), registry.Canvases().end());
    std::sort(_canvases.begin(), _canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->InstanceId() < b->InstanceId();
    });
    for (Canvas* canvas : _canvases) {
        if (canvas->IsActiveAndEnabled() && Drawable(canvas->GetSceneObject())) AddCanvas(*canvas);
    }
    UpdateVisibility(registry);
}

// Goes through the registered renderers, not the queued ones, so a sprite that is still registered
// but was left out of the queue is reported as no longer seen.
void RenderList::UpdateVisibility(const RenderRegistry& registry) {
    _seenChanges.clear();
    for (SpriteRenderer* renderer : registry.SpriteRenderers()) {
        const bool seen = renderer->_seenInBuild == _build;
        if (seen == renderer->_seen) continue;
        renderer->_seen = seen;
        _seenChanges.push_back({renderer, renderer->Token(), seen});
    }
    // Told after the whole list is built: a call may enable, disable or destroy anything.
    for (const Seen& change : _seenChanges) {
        // The token is asked first because the renderer may have been destroyed by an earlier call
        // in this loop, and its pointer must not be followed then.
        if (change.token.IsAlive() && change.renderer->IsAlive())
            Component::SendVisibility(change.renderer->GetSceneObject(), change.visible);
    }
    _seenChanges.clear();
}

void RenderList::AddWorld(Camera& camera, const RenderSettings& settings) {
    // The size has to be written before OrthographicBounds() below, which takes the aspect from
    // it.
    camera.pixelWidth = _width;
    camera.pixelHeight = _height;
    // The sky belongs to the clearing: drawn by a camera that keeps the picture, it would cover
    // what earlier cameras drew.
    if (camera.clearBackground) {
        DrawCommand clear;
        clear.kind = DrawCommand::Kind::Clear;
        clear.color = camera.backgroundColor;
        _commands.push_back(clear);
        // The sky fills the whole target behind the world.
        if (settings.skybox) {
            DrawCommand sky;
            sky.kind = DrawCommand::Kind::Sprite;
            sky.source = &camera;
            sky.sprite = settings.skybox;
            const float w = static_cast<float>(_width), h = static_cast<float>(_height);
            // Lower left, lower right, upper right, upper left on the screen, the same order as
            // the sprite and canvas quads below.
            sky.corners = {Vector2{0.0f, h}, Vector2{w, h}, Vector2{w, 0.0f}, Vector2{0.0f, 0.0f}};
            _commands.push_back(sky);
        }
    }
    const Color tint = settings.WorldTint();

    const Rect view = camera.OrthographicBounds();
    // Written so that a NaN size returns too, before the divisions; a clear and sky already queued
    // stay in the list.
    if (!(view.width > 0.0f && view.height > 0.0f)) return;
    const float sx = static_cast<float>(_width) / view.width;
    const float sy = static_cast<float>(_height) / view.height;
    const float top = view.y + view.height;
    // Flips y, measuring down from the top of the view. With a view from (-10, -5), 20 × 10 in
    // size, on a 200 × 100 target, the world point (0, 5) lands on pixel (100, 0).
    auto toScreen = [&](Vector2 world) { return Vector2{(world.x - view.x) * sx, (top - world.y) * sy}; };

    for (const Queued& queued : _sprites) {
        if (!camera.Shows(queued.layer)) continue;
        const auto& renderer = *static_cast<const SpriteRenderer*>(queued.renderer);
        const Sprite& sprite = *renderer.sprite;
        const Vector2 size = renderer.DrawnSize();
        const Vector2 pivot = sprite.Pivot();
        // Local coordinates are measured from the pivot, so a change of sign mirrors the sprite
        // about its pivot and not about its middle.
        const float fx = renderer.flipX ? -1.0f : 1.0f, fy = renderer.flipY ? -1.0f : 1.0f;
        auto corner = [&](float lx, float ly) {
            return toScreen(queued.origin + queued.ax * (lx * fx) + queued.ay * (ly * fy));
        };
        // Puts the pivot at local (0, 0): for a 2 × 4 sprite with pivot (0.5, 0), left is -1 and
        // bottom is 0.
        const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
        // One camera seeing the sprite is enough, so later cameras skip the test.
        if (renderer._seenInBuild != _build) {
            // In this camera's view when its quad's bounds meet the target.
            const Vector2 q[4] = {corner(left, bottom), corner(left + size.x, bottom), corner(left + size.x, bottom + size.y),
                                  corner(left, bottom + size.y)};
            float x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
            for (const Vector2& p : q) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            // Touching the edge counts as seen. The bounds may be larger than a rotated quad, so
            // one just outside a corner can count too. The result affects the visibility calls
            // alone; commands are queued either way.
            if (x1 >= 0.0f && x0 <= static_cast<float>(_width) && y1 >= 0.0f && y0 <= static_cast<float>(_height))
                const_cast<SpriteRenderer&>(renderer)._seenInBuild = _build;
        }

        int tilesX = 1, tilesY = 1;
        Vector2 tile = size;
        if (renderer.drawMode == SpriteRenderer::DrawMode::Tiled) {
            const Vector2 own = sprite.WorldSize();
            if (own.x > 0.0f && own.y > 0.0f) {
                // A width of 5 with a 2-wide sprite gives ceil(2.5) = 3 tiles. The small allowance
                // keeps a rounding error, such as 3.00001 widths, from adding a sliver of a
                // fourth.
                const float nx = std::ceil(size.x / own.x - 1e-4f), ny = std::ceil(size.y / own.y - 1e-4f);
                // Compared as floats before the casts, so a huge size cannot overflow an int. If
                // the test fails, the single tile of the full size set above remains, which
                // stretches the sprite.
                if (nx >= 1.0f && ny >= 1.0f && nx * ny <= kMaxTiles) {
                    tilesX = static_cast<int>(nx);
                    tilesY = static_cast<int>(ny);
                    tile = own;
                }
            }
        }
        for (int ty = 0; ty < tilesY; ++ty) {
            for (int tx = 0; tx < tilesX; ++tx) {
                const float x0 = left + tile.x * static_cast<float>(tx);
                const float y0 = bottom + tile.y * static_cast<float>(ty);
                // Cuts the last column and row at the drawn size. In the 5-wide example the third
                // tile runs from 4 to 5, half a tile, so its uvMax.x becomes 0.5.
                const float x1 = std::min(x0 + tile.x, left + size.x), y1 = std::min(y0 + tile.y, bottom + size.y);
                DrawCommand command;
                command.kind = DrawCommand::Kind::Sprite;
                command.source = &renderer;
                command.sprite = &sprite;
                command.corners = {corner(x0, y0), corner(x1, y0), corner(x1, y1), corner(x0, y1)};
                // A partial last tile shows the matching part of the sprite.
                command.uvMax = {tile.x > 0.0f ? (x1 - x0) / tile.x : 1.0f, tile.y > 0.0f ? (y1 - y0) / tile.y : 1.0f};
                // The world tint changes the colour channels; alpha is the renderer's own, so
                // tinting does not make a sprite more or less transparent.
                command.color = {renderer.color.r * tint.r, renderer.color.g * tint.g, renderer.color.b * tint.b,
                                 renderer.color.a};
                _commands.push_back(command);
            }
        }
    }
}

// Walks the canvas's objects depth first with an explicit stack, parents before their children, so
// children are painted over their parents and later siblings over earlier ones.
void RenderList::AddCanvas(Canvas& canvas) {
    canvas.screenSize = {static_cast<float>(_width), static_cast<float>(_height)};
    const float scale = canvas.ScaleFactor();
    _clips.clear();
    _stack.clear();
    _stack.push_back({&canvas.GetSceneObject(), 0});
    while (!_stack.empty()) {
        const Visit visit = _stack.back();
        _stack.pop_back();
        // The children are not pushed in this case, so a hidden object takes its whole subtree
        // with it.
        if (!Drawable(*visit.object)) continue;
        // Drops the clips of subtrees already finished. If a mask visited at depth 0 pushes its
        // rectangle, its children carry depth 1 and keep it, while the mask's next sibling carries
        // 0 and gets rid of it.
        _clips.resize(visit.clipDepth);
        AddElement(*visit.object, canvas, scale, canvas.GetEngine().GetTime().unscaledTime);
        // Children in reverse onto the stack, so the first child is drawn first.
        const auto& children = visit.object->Children();
        // Read after AddElement, so a mask pushed by this object is counted for its children.
        const std::size_t depth = _clips.size();
        for (auto it = children.rbegin(); it != children.rend(); ++it) _stack.push_back({*it, depth});
    }
}

// Adds one object's commands in a fixed order, image, then text field, then text, so writing lies
// over a picture on the same object. A mask on the object also pushes a clip that AddCanvas passes
// down to the children.
void RenderList::AddElement(const SceneObject& object, const Canvas& canvas, float scale, double unscaledTime) {
    const RectTransform* rectTransform = object.GetComponent<RectTransform>();
    // Nothing is drawn for the canvas's own object or for one without a RectTransform, but
    // AddCanvas still visits their children.
    if (!rectTransform || &object == &canvas.GetSceneObject()) return;
    Rect rect = rectTransform->CanvasRect();
    // A scale on the element (a pop-up) grows it about its pivot.
    const Vector3 lossy = object.GetTransform().LossyScale();
    if (lossy.x != 1.0f || lossy.y != 1.0f) {
        const float px = rect.x + rect.width * rectTransform->pivot.x, py = rect.y + rect.height * rectTransform->pivot.y;
        // With rect {100, 50, 200, 40}, a centred pivot and scale 2, the pivot is at (200, 70) and
        // stays there while the rectangle becomes {0, 30, 400, 80}.
        rect = {px + (rect.x - px) * lossy.x, py + (rect.y - py) * lossy.y, rect.width * lossy.x, rect.height * lossy.y};
    }
    const float h = static_cast<float>(_height);
    // Turns canvas units with y upwards into pixels with y downwards. At scale 2 on a target 1080
    // high, {10, 20, 100, 50} spans x 20 to 220, with its lower edge at y 1040 and its upper edge
    // at 940.
    auto quad = [&](const Rect& r) {
        const float x0 = r.x * scale, x1 = (r.x + r.width) * scale;
        const float y0 = h - r.y * scale, y1 = h - (r.y + r.height) * scale;
        return std::array<Vector2, 4>{Vector2{x0, y0}, Vector2{x1, y0}, Vector2{x1, y1}, Vector2{x0, y1}};
    };
    const bool clipped = !_clips.empty();
    // Copied before this object's own mask is pushed, so its own graphics are cut by its
    // ancestors' masks and not by its own.
    const PixelRect clip = clipped ? _clips.back() : PixelRect{};
    // A mask clips its children (and deeper) to its rectangle; its own picture shows if asked.
    const Mask* mask = object.GetComponent<Mask>();
    const bool masking = mask && mask->IsActiveAndEnabled();
    if (masking) {
        // Rounded outwards so that partly covered pixels stay inside: edges at 10.4 and 20.2
        // become 10 and 21.
        const auto x0 = static_cast<int>(std::floor(rect.x * scale));
        const auto x1 = static_cast<int>(std::ceil((rect.x + rect.width) * scale));
        const auto y0 = static_cast<int>(std::floor(h - (rect.y + rect.height) * scale));
        const auto y1 = static_cast<int>(std::ceil(h - rect.y * scale));
        PixelRect own{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        // Intersecting with the clip in force means a nested mask can narrow the area but not
        // widen it.
        _clips.push_back(clipped ? Intersect(clip, own) : own);
    }
    // Consulted for the image alone; a text field or text on the mask's object is drawn
    // regardless.
    const bool showGraphic = !masking || mask->showMaskGraphic;

    if (const Image* image = object.GetComponent<Image>();
        showGraphic && image && image->IsVisible() && image->color.a > 0.0f) {
        DrawCommand command;
        command.kind = image->sprite ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Solid;
        command.source = image;
        command.sprite = image->sprite;
        command.color = image->color;
        Rect shown = rect;
        if (image->type == Image::Type::Filled) {
            // The picture is cut, not squeezed, because the texture range shrinks with the
            // rectangle. Filled to 0.25 from the end, a 200-wide image shows its last 50 units,
            // starting at rect.x + 150, with u from 0.75 to 1.
            const float fill = image->FillAmount();
            const bool fromEnd = image->fillOrigin == Image::FillOrigin::End;
            if (image->fillMethod == Image::FillMethod::Horizontal) {
                shown.width = rect.width * fill;
                if (fromEnd) shown.x = rect.x + rect.width - shown.width;
                command.uvMin.x = fromEnd ? 1.0f - fill : 0.0f;
                command.uvMax.x = fromEnd ? 1.0f : fill;
            } else {
                shown.height = rect.height * fill;
                if (fromEnd) shown.y = rect.y + rect.height - shown.height;
                command.uvMin.y = fromEnd ? 1.0f - fill : 0.0f;
                command.uvMax.y = fromEnd ? 1.0f : fill;
            }
        }
        // An image filled to 0, or scaled to nothing or below, adds no command.
        if (shown.width > 0.0f && shown.height > 0.0f) {
            command.corners = quad(shown);
            command.clipped = clipped;
            command.clip = clip;
            _commands.push_back(command);
        }
    }
    if (const TextField* field = object.GetComponent<TextField>(); field && field->IsActiveAndEnabled()) {
        // While focused the placeholder gives way to the caret.
        const bool placeholder = field->IsShowingPlaceholder() && !field->IsFocused();
        const bool caret = field->IsFocused() && field->CaretVisible(unscaledTime);
        // Leaves out just the unfocused field that would show an empty placeholder. A focused
        // field keeps its command even while the caret is in the off part of its blink.
        if (!placeholder || !field->placeholder.empty() || caret) {
            DrawCommand command;
            command.kind = DrawCommand::Kind::Text;
            command.source = field;
            command.corners = quad(rect);
            command.color = placeholder ? field->placeholderColor : field->textColor;
            command.text = placeholder ? std::string_view(field->placeholder) : field->ShownText();
            // Rounded to whole pixels and kept at 1 or more: size 24 at scale 0.75 gives 18, and
            // size 1 at 0.3 gives 1 instead of 0. The element's own scale is passed apart, in
            // textScale, so a pop-up animation leaves the font's pixel size unchanged.
            command.fontPixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(field->fontSize) * scale)));
            command.textScale = lossy.y;
            command.align = DrawCommand::Align::Left;
            command.caret = caret;
            command.clipped = clipped;
            command.clip = clip;
            _commands.push_back(command);
        }
    }
    if (const Text* text = object.GetComponent<Text>(); text && text->IsVisible() && !text->text.empty()) {
        DrawCommand command;
        command.kind = DrawCommand::Kind::Text;
        command.source = text;
        command.corners = quad(rect);
        command.color = text->color;
        command.text = text->text;
        command.fontPixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
        command.textScale = lossy.y;
        command.align = AlignOf(text->alignment);
        command.clipped = clipped;
        command.clip = clip;
        _commands.push_back(command);
    }
}

}  // namespace bopper
