// SdlRenderBackend: render lists drawn as textured triangles, clears and text pictures.
#include "engine/render/SdlRenderBackend.h"

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/ui/TextMetrics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace bopper {
namespace {

// A label unseen for this many frames lets its picture go.
constexpr std::uint64_t kLabelKeepFrames = 120;
// Side of the placeholder in pixels; with squares of 4 pixels it makes a board of four by four.
constexpr int kPlaceholderSize = 16;

// Maps 0..1 to 0..255, rounding to nearest: 0.5 gives 127.5, hence 128. The negated comparison
// also sends NaN to 0, so lround never sees it.
Uint8 Channel(float value) {
    if (!(value > 0.0f)) return 0;
    if (value >= 1.0f) return 255;
    return static_cast<Uint8>(std::lround(value * 255.0f));
}

SDL_Color ToSdl(const Color& color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// A magenta and black checkerboard: what a missing texture looks like.
SDL_Texture* MakePlaceholder(SDL_Renderer* renderer) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPlaceholderSize, kPlaceholderSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    const Uint32 magenta = SDL_MapRGBA(surface->format, 255, 0, 255, 255);
    const Uint32 black = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
    for (int y = 0; y < kPlaceholderSize; ++y) {
        // The pitch is in bytes and a pixel takes four, so pitch / 4 is the step from one row to
        // the next, even if SDL pads the rows.
        for (int x = 0; x < kPlaceholderSize; ++x)
            pixels[y * (surface->pitch / 4) + x] = ((x / 4 + y / 4) % 2 == 0) ? magenta : black;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace

// The environment variable wins when it names a regular file; otherwise a warning is logged and
// the first candidate that exists is taken, so their order is the preference. Passing an
// error_code makes a path that cannot be examined count as absent instead of throwing.
std::optional<std::filesystem::path> SdlRenderBackend::FindFont() {
    std::error_code error;
    if (const char* chosen = std::getenv("BOPPER_FONT"); chosen && *chosen) {
        if (std::filesystem::is_regular_file(chosen, error)) return std::filesystem::path(chosen);
        Log::Warning(std::string("[Render] | BOPPER_FONT names no font file: ") + chosen);
    }
    static constexpr const char* kCandidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
        "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    };
    for (const char* candidate : kCandidates) {
        if (std::filesystem::is_regular_file(candidate, error)) return std::filesystem::path(candidate);
    }
    return std::nullopt;
}

// A library that fails to start is logged and construction goes on: drawing then falls back to
// placeholders. The renderer is borrowed, and must outlive this object because the destructor
// destroys textures that belong to it.
SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, const Resources& resources, std::filesystem::path fontPath)
    : _renderer(renderer), _resources(resources), _fontPath(std::move(fontPath)) {
    // IMG_Init returns a mask of the formats that are ready, so the PNG bit is tested rather than
    // the whole value.
    _imgReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!_imgReady) Log::Error(std::string("[Render] | PNG loading is not available: ") + IMG_GetError());
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) Log::Error(std::string("[Render] | text cannot be drawn: ") + TTF_GetError());
    // A path given by the caller is taken as it is; FontOf finds out later whether it opens.
    if (_fontPath.empty()) {
        if (auto found = FindFont()) _fontPath = *found;
    }
    // Labels are measured in the font they are drawn in.
    TextMetrics::UseFont(_fontPath);
    if (_fontPath.empty()) {
        Log::Error("[Render] | no font found (install fonts-dejavu-core or set BOPPER_FONT); labels show a placeholder");
        _fontMissingLogged = true;
    }
    // SDL's fills overwrite by default; blending lets solids and carets with alpha below 1 show
    // what lies under them.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _placeholder.texture = MakePlaceholder(_renderer);
    _placeholder.width = _placeholder.height = kPlaceholderSize;
}

// Entries of _textures that failed to load share the placeholder's handle, so they are skipped in
// the first loop and the handle is destroyed once, after it. Fonts are closed before TTF_Quit,
// which must not run while they are open.
SdlRenderBackend::~SdlRenderBackend() {
    for (auto& [path, texture] : _textures) {
        if (texture.texture && texture.texture != _placeholder.texture) SDL_DestroyTexture(texture.texture);
    }
    for (auto& [source, label] : _labels) {
        if (label.texture) SDL_DestroyTexture(label.texture);
    }
    if (_placeholder.texture) SDL_DestroyTexture(_placeholder.texture);
    for (auto& [pixels, font] : _fonts) {
        if (font) TTF_CloseFont(font);
    }
    if (_ttfReady) TTF_Quit();
    if (_imgReady) IMG_Quit();
}

// Each path is resolved and read once, and a failure is cached like a success, so a missing
// picture is logged and counted once, not every frame. TextureOf keeps the address of the returned
// entry, so entries of _textures must not be erased or moved while _spriteTextures points at them.
const SdlRenderBackend::Texture& SdlRenderBackend::Load(const std::string& path) {
    if (auto it = _textures.find(path); it != _textures.end()) return it->second;
    Texture loaded;
    const auto file = _resources.Resolve(path, {".png"});
    if (file) {
        if (SDL_Surface* surface = IMG_Load(file->string().c_str())) {
            loaded.texture = SDL_CreateTextureFromSurface(_renderer, surface);
            loaded.width = surface->w;
            loaded.height = surface->h;
            SDL_FreeSurface(surface);
        }
        // Reached with no surface or with a surface that could not become a texture; IMG_GetError
        // is SDL's own error text, so it covers both.
        if (!loaded.texture)
            Log::Error("[Render] | texture '" + path + "' (" + file->string() + ") cannot be read: " + IMG_GetError() +
                       "; drawn as a placeholder");
    } else {
        Log::Error("[Render] | missing texture '" + path + "'; drawn as a placeholder");
    }
    if (!loaded.texture) {
        ++_missing;
        // Copies the handle and the size, not the picture: the entry now shares a texture it does
        // not own.
        loaded = _placeholder;
    } else {
        SDL_SetTextureBlendMode(loaded.texture, SDL_BLENDMODE_BLEND);
    }
    return _textures.emplace(path, loaded).first->second;
}

// A shortcut in front of Load that is keyed by the sprite's address: the texture path is read on
// the first draw, and later draws skip the lookup by string.
const SdlRenderBackend::Texture& SdlRenderBackend::TextureOf(const Sprite& sprite) {
    if (auto it = _spriteTextures.find(&sprite); it != _spriteTextures.end()) return *it->second;
    const Texture& texture = Load(sprite.TexturePath());
    _spriteTextures.emplace(&sprite, &texture);
    return texture;
}

// Keeps one open font for each pixel size asked for. A null is cached too, so a size that fails is
// not opened again, and callers must check for it. The flag limits the error to one message
// however many sizes fail.
TTF_Font* SdlRenderBackend::FontOf(int pixels) {
    if (auto it = _fonts.find(pixels); it != _fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    if (_ttfReady && !_fontPath.empty()) {
        font = TTF_OpenFont(_fontPath.string().c_str(), pixels);
        if (!font && !_fontMissingLogged) {
            Log::Error("[Render] | font '" + _fontPath.string() + "' cannot be opened: " + TTF_GetError() +
                       "; labels show a placeholder");
            _fontMissingLogged = true;
        }
    }
    _fonts.emplace(pixels, font);
    return font;
}

// Gives the cached picture of a label's words, rendering it again when the text, type size or box
// changes. The words are rendered in white and coloured by DrawText, so a colour change costs no
// rendering. Returns nullptr when no picture could be made; the texture then stays null, and the
// next call tries again.
SdlRenderBackend::Label* SdlRenderBackend::LabelOf(const DrawCommand& command) {
    Label& label = _labels[command.source];
    label.usedFrame = _frame;
    const Rect bounds = command.Bounds();
    const float scale = command.textScale > 0.0f ? command.textScale : 1.0f;
    // The box is measured before the element's scale, as the type is: 300 pixels at scale 1.5 give
    // a box of 200. At least 1 keeps an empty box from becoming a wrap width of 0, which SDL_ttf
    // takes as no wrapping.
    const int boxWidth = std::max(1, static_cast<int>(std::floor(bounds.width / scale)));
    const int boxHeight = std::max(1, static_cast<int>(std::floor(bounds.height / scale)));
    if (label.texture && label.pixels == command.fontPixels && label.boxWidth == boxWidth &&
        label.boxHeight == boxHeight && label.text == command.text)
        return &label;
    if (label.texture) SDL_DestroyTexture(label.texture);
    label.texture = nullptr;
    // The text is copied because the command's view points into the label and may not outlive this
    // frame, while the comparison above needs the words in later ones.
    label.text.assign(command.text);
    label.pixels = command.fontPixels;
    label.boxWidth = boxWidth;
    label.boxHeight = boxHeight;
    const auto align = command.align == DrawCommand::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                       : command.align == DrawCommand::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                    : TTF_WRAPPED_ALIGN_CENTER;
    // A label that fits its box on one line in type a little smaller (down to 70%) keeps to one
    // line: a short caption reads better than one broken in two. Otherwise words wrap at the box's
    // width, and text still taller or wider than its box (a long title, a word wider than the box)
    // is set in smaller type until it fits, down to a third of its size. What then still does not
    // fit is shrunk as a whole when drawn: no label spills out of its box.
    const int smallest = std::max(6, command.fontPixels / 3);
    SDL_Surface* surface = nullptr;
    if (label.text.find('\n') == std::string::npos) {
        // At 40 pixels this tries 40, 35 and 30; the next step, 26, is below 70% of 40 and ends
        // the loop with no surface, leaving the work to the wrapping loop below.
        for (int pixels = std::max(1, command.fontPixels); pixels * 10 >= command.fontPixels * 7;
             pixels = pixels * 7 / 8) {
            TTF_Font* font = FontOf(pixels);
            int w = 0, h = 0;
            // Measuring comes first so that sizes that do not fit are never rendered. A missing
            // font or a failed measurement leaves this loop, not the method.
            if (!font || TTF_SizeUTF8(font, label.text.c_str(), &w, &h) != 0) break;
            if (w > boxWidth || h > boxHeight) continue;
            surface = TTF_RenderUTF8_Blended(font, label.text.c_str(), SDL_Color{255, 255, 255, 255});
            break;
        }
    }
    // Skipped when the one-line attempt succeeded, since that surface already fits. Otherwise 40
    // pixels goes down through 35, 30, 26, 22, 19, 16 and 14 to 13, the smallest, and stops at the
    // first size that fits. Here each size is rendered, as the surface's own measurements decide
    // the fit.
    for (int pixels = std::max(1, command.fontPixels); !surface || surface->w > boxWidth || surface->h > boxHeight;) {
        TTF_Font* font = FontOf(pixels);
        if (!font) break;
        // The alignment is a setting of the font, and labels of the same size share that font, so
        // it is set again before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, align);
        SDL_Surface* tried = TTF_RenderUTF8_Blended_Wrapped(font, label.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                            static_cast<Uint32>(boxWidth));
        // A failure after an earlier success keeps the larger surface already made; DrawText
        // shrinks it into the box.
        if (!tried) break;
        if (surface) SDL_FreeSurface(surface);
        surface = tried;
        // Checked after rendering, so the smallest size is still tried and its result kept even if
        // too large. It also ends the loop after one try when the asked size is already at or
        // below the smallest.
        if (pixels <= smallest) break;
        pixels = std::max(smallest, pixels * 7 / 8);
    }
    if (!surface) return nullptr;
    label.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    label.width = surface->w;
    label.height = surface->h;
    SDL_FreeSurface(surface);
    if (label.texture) SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    return label.texture ? &label : nullptr;
}

// Tells SDL about a clip when it differs from the last one set, so runs of commands under the same
// mask cost one call. Two unclipped commands count as the same whatever their rectangles hold. The
// record is believed only while _clipKnown is true; code that sets SDL's clip directly must clear
// that flag.
void SdlRenderBackend::SetClip(const DrawCommand& command) {
    const bool same = command.clipped == _clipped &&
                      (!command.clipped || (command.clip.x == _clip.x && command.clip.y == _clip.y &&
                                            command.clip.width == _clip.width && command.clip.height == _clip.height));
    if (same && _clipKnown) return;
    if (command.clipped) {
        const SDL_Rect clip{command.clip.x, command.clip.y, command.clip.width, command.clip.height};
        SDL_RenderSetClipRect(_renderer, &clip);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
    _clipped = command.clipped;
    _clip = command.clip;
    _clipKnown = true;
}

void SdlRenderBackend::DrawSprite(const DrawCommand& command) {
    const Texture& t = command.sprite ? TextureOf(*command.sprite) : _placeholder;
    // The placeholder itself may have failed to be created; the sprite is then left out.
    if (!t.texture) return;
    // Sprite quads are rectangles (turned, scaled, mirrored): drawn as a copy with an angle and a
    // flip, which every renderer draws alike — the software renderer's triangles go wrong on
    // turned quads and on large ones reaching past the target.
    const Vector2 c0 = command.corners[0], c1 = command.corners[1], c3 = command.corners[3];
    // Corners run lower-left, lower-right, upper-right, upper-left, so these are the picture's
    // bottom and left edges, and their lengths are its drawn size.
    const Vector2 across = c1 - c0, up = c3 - c0;
    const float width = std::sqrt(across.x * across.x + across.y * across.y);
    const float height = std::sqrt(up.x * up.x + up.y * up.y);
    // Written as a negation so that NaN lengths are turned away along with empty quads.
    if (!(width > 0.0f && height > 0.0f)) return;
    // Unmirrored, "up" is a quarter turn anticlockwise on screen from "across" (y points down).
    const bool mirrored = across.x * up.y - across.y * up.x > 0.0f;
    // With y down, atan2 grows clockwise, which is the direction SDL turns in. A picture flipped
    // left to right has across (-10, 0) and up (0, -20): the cross product is 200, so mirrored,
    // and the angle is 180. The vertical flip and the half turn together make the horizontal flip.
    const double angle = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979323846;
    const Vector2 center = command.Center();
    // The rectangle as it stands before turning, centred on the quad; the null pivot passed below
    // makes SDL turn it about that same centre.
    const SDL_FRect dest{center.x - width * 0.5f, center.y - height * 0.5f, width, height};

    SDL_Rect source{0, 0, t.width, t.height};
    // The placeholder is drawn whole, because the sprite's rectangle refers to a picture that was
    // not loaded.
    if (command.sprite && t.texture != _placeholder.texture) {
        const bopper::Rect& r = command.sprite->PixelRect();
        // The bounds are sorted, so swapped uv values do not mirror the picture; mirroring comes
        // from the corners alone.
        const float u0 = std::min(command.uvMin.x, command.uvMax.x), u1 = std::max(command.uvMin.x, command.uvMax.x);
        const float v0 = std::min(command.uvMin.y, command.uvMax.y), v1 = std::max(command.uvMin.y, command.uvMax.y);
        // Rows count from the image's top; uv from the sprite's bottom.
        source.x = static_cast<int>(std::lround(r.x + u0 * r.width));
        source.w = std::max(1, static_cast<int>(std::lround((u1 - u0) * r.width)));
        // For a rectangle at y 0 and 100 high, the bottom quarter (v from 0 to 0.25) starts at row
        // 75 and is 25 rows high. The minimum of 1 keeps a very thin part from giving an empty
        // source.
        source.y = static_cast<int>(std::lround(r.y + (1.0f - v1) * r.height));
        source.h = std::max(1, static_cast<int>(std::lround((v1 - v0) * r.height)));
    }
    const SDL_Color c = ToSdl(command.color);
    // The tint stays on the texture, which sprites with the same path share, so it is set before
    // every copy.
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    SDL_RenderCopyExF(_renderer, t.texture, &source, &dest, angle, nullptr,
                      mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void SdlRenderBackend::DrawSolid(const DrawCommand& command) {
    const SDL_Color c = ToSdl(command.color);
    const auto& q = command.corners;
    // An upright quad has its bottom edge level and its left edge vertical, and is filled as a
    // plain rectangle. The comparison is exact, so a quad turned even slightly goes to the
    // triangles below.
    if (q[0].y == q[1].y && q[0].x == q[3].x) {
        const Rect b = command.Bounds();
        const SDL_FRect box{b.x, b.y, b.width, b.height};
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(_renderer, &box);
        return;
    }
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) vertices[i] = SDL_Vertex{{q[i].x, q[i].y}, c, {0.0f, 0.0f}};
    // Two triangles sharing the diagonal from lower-left to upper-right; with no texture, SDL
    // fills them with the vertex colour.
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, vertices, 4, kIndices, 6);
}

// Places the label's picture in its box, centred vertically and aligned horizontally, then puts
// the caret after it. The picture is in unscaled pixels, so the element's scale is applied here.
void SdlRenderBackend::DrawText(const DrawCommand& command) {
    const Rect bounds = command.Bounds();
    const float scale = command.textScale > 0.0f ? command.textScale : 1.0f;
    const SDL_Color c = ToSdl(command.color);
    auto drawCaret = [&](float x) {
        if (!command.caret) return;
        const float h = static_cast<float>(command.fontPixels) * scale;
        // The bar stands one pixel past the words, is as high as the scaled type and 6% of that in
        // width, but at least 2: height 50 gives 3, height 20 gives 2.
        const SDL_FRect bar{x + 1.0f, bounds.y + (bounds.height - h) * 0.5f, std::max(2.0f, h * 0.06f), h};
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(_renderer, &bar);
    };
    // Handled before LabelOf, which would have no words to render: an empty field shows its caret
    // at the left edge, whatever its alignment.
    if (command.text.empty()) {
        drawCaret(bounds.x);
        return;
    }
    const Label* label = LabelOf(command);
    if (!label) {
        // No font: a hollow magenta box where the words would be.
        SDL_SetRenderDrawColor(_renderer, 255, 0, 255, 255);
        const SDL_FRect box{bounds.x, bounds.y, bounds.width, bounds.height};
        SDL_RenderDrawRectF(_renderer, &box);
        return;
    }
    float w = static_cast<float>(label->width) * scale, h = static_cast<float>(label->height) * scale;
    if (w > bounds.width || h > bounds.height) {
        // The smaller ratio is used for both sides to keep the letters' proportions: a 200 by 30
        // picture in a 100 by 30 box shrinks by 0.5 to 100 by 15.
        const float shrink = std::min(bounds.width / w, bounds.height / h);
        w *= shrink;
        h *= shrink;
    }
    float x = bounds.x + (bounds.width - w) * 0.5f;
    if (command.align == DrawCommand::Align::Left) x = bounds.x;
    if (command.align == DrawCommand::Align::Right) x = bounds.x + bounds.width - w;
    const SDL_FRect dest{x, bounds.y + (bounds.height - h) * 0.5f, w, h};
    // Multiplying the white picture by the colour gives the words that colour.
    SDL_SetTextureColorMod(label->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(label->texture, c.a);
    SDL_RenderCopyF(_renderer, label->texture, nullptr, &dest);
    drawCaret(x + w);
}

// Draws the commands strictly in list order, since later ones cover earlier ones. It must run in
// the frame that built the list, while the text views are valid. The frame counter goes up first,
// so labels drawn now are stamped with this frame's number.
void SdlRenderBackend::Draw(const RenderList& list) {
    ++_frame;
    // The renderer's clip may have been changed since the last frame, so the first command sets it
    // afresh.
    _clipKnown = false;
    for (const DrawCommand& command : list.Commands()) {
        switch (command.kind) {
            case DrawCommand::Kind::Clear: {
                const SDL_Color c = ToSdl(command.color);
                SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
                // A clear covers the whole target, even if its command carries a clip. SetClip's
                // record no longer matches the renderer after this, so it is marked unknown for
                // the next command.
                SDL_RenderSetClipRect(_renderer, nullptr);
                _clipKnown = false;
                SDL_RenderClear(_renderer);
                break;
            }
            case DrawCommand::Kind::Sprite:
                SetClip(command);
                DrawSprite(command);
                break;
            case DrawCommand::Kind::Solid:
                SetClip(command);
                DrawSolid(command);
                break;
            case DrawCommand::Kind::Text:
                SetClip(command);
                DrawText(command);
                break;
        }
    }
    // Leaves the renderer without a clip, so that whatever is drawn after the list is not cut by
    // its last mask.
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Pictures of labels no longer shown go after a while.
    if (_frame % 30 == 0) {
        for (auto it = _labels.begin(); it != _labels.end();) {
            // Checked every 30 frames, so a picture may stay a little longer than the limit: last
            // used in frame 10, it is kept at frame 130 and goes at frame 150.
            if (it->second.usedFrame + kLabelKeepFrames < _frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = _labels.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Copies what the current target holds, so it belongs after Draw and before the frame is
// presented: SDL does not promise the back buffer's contents after that. Failures are logged and
// give nullopt.
std::optional<Screenshot> SdlRenderBackend::ReadPixels() const {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        Log::Error(std::string("[Render] | screenshot: the target has no size: ") + SDL_GetError());
        return std::nullopt;
    }
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    shot.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A pitch of width * 4 packs the rows without padding, the layout Screenshot's encoder and
    // SavePng both rely on.
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot.pixels.data(), width * 4) != 0) {
        Log::Error(std::string("[Render] | screenshot: the pixels cannot be read: ") + SDL_GetError());
        return std::nullopt;
    }
    return shot;
}

bool SdlRenderBackend::SavePng(const std::filesystem::path& file) const {
    std::optional<Screenshot> shot = ReadPixels();
    if (!shot) return false;
    // The surface borrows the screenshot's pixels instead of copying them, so `shot` must stay
    // alive and unresized until the surface is freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(shot->pixels.data(), shot->width, shot->height, 32,
                                                              shot->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("[Render] | screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = true;
    if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
        Log::Error("[Render] | screenshot: cannot write '" + file.string() + "': " + IMG_GetError());
        ok = false;
    }
    // Reached whether or not the write succeeded, so a failed save does not leak the surface; the
    // pixels stay with `shot`.
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace bopper
