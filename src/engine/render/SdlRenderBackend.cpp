// SdlRenderBackend: render lists drawn as textured triangles, clears and text pictures.
#include "engine/render/SdlRenderBackend.h"

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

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
constexpr int kPlaceholderSize = 16;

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
        for (int x = 0; x < kPlaceholderSize; ++x)
            pixels[y * (surface->pitch / 4) + x] = ((x / 4 + y / 4) % 2 == 0) ? magenta : black;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

}  // namespace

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

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* renderer, const Resources& resources, std::filesystem::path fontPath)
    : _renderer(renderer), _resources(resources), _fontPath(std::move(fontPath)) {
    _imgReady = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!_imgReady) Log::Error(std::string("[Render] | PNG loading is not available: ") + IMG_GetError());
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) Log::Error(std::string("[Render] | text cannot be drawn: ") + TTF_GetError());
    if (_fontPath.empty()) {
        if (auto found = FindFont()) _fontPath = *found;
    }
    if (_fontPath.empty()) {
        Log::Error("[Render] | no font found (install fonts-dejavu-core or set BOPPER_FONT); labels show a placeholder");
        _fontMissingLogged = true;
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _placeholder.texture = MakePlaceholder(_renderer);
    _placeholder.width = _placeholder.height = kPlaceholderSize;
    _vertices.reserve(4 * 1024);
    _indices.reserve(6 * 1024);
}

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
        if (!loaded.texture)
            Log::Error("[Render] | texture '" + path + "' (" + file->string() + ") cannot be read: " + IMG_GetError() +
                       "; drawn as a placeholder");
    } else {
        Log::Error("[Render] | missing texture '" + path + "'; drawn as a placeholder");
    }
    if (!loaded.texture) {
        ++_missing;
        loaded = _placeholder;
    } else {
        SDL_SetTextureBlendMode(loaded.texture, SDL_BLENDMODE_BLEND);
    }
    return _textures.emplace(path, loaded).first->second;
}

const SdlRenderBackend::Texture& SdlRenderBackend::TextureOf(const Sprite& sprite) {
    if (auto it = _spriteTextures.find(&sprite); it != _spriteTextures.end()) return *it->second;
    const Texture& texture = Load(sprite.TexturePath());
    _spriteTextures.emplace(&sprite, &texture);
    return texture;
}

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

SdlRenderBackend::Label* SdlRenderBackend::LabelOf(const DrawCommand& command) {
    Label& label = _labels[command.source];
    label.usedFrame = _frame;
    if (label.texture && label.pixels == command.fontPixels && label.text == command.text) return &label;
    if (label.texture) SDL_DestroyTexture(label.texture);
    label.texture = nullptr;
    label.text.assign(command.text);
    label.pixels = command.fontPixels;
    TTF_Font* font = FontOf(command.fontPixels);
    if (!font) return nullptr;
    const Rect bounds = command.Bounds();
    const float scale = command.textScale > 0.0f ? command.textScale : 1.0f;
    const auto wrap = static_cast<Uint32>(std::max(1.0f, std::floor(bounds.width / scale)));
    TTF_SetFontWrappedAlign(font, command.align == DrawCommand::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : command.align == DrawCommand::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                               : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, label.text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    if (!surface) return nullptr;
    label.texture = SDL_CreateTextureFromSurface(_renderer, surface);
    label.width = surface->w;
    label.height = surface->h;
    SDL_FreeSurface(surface);
    if (label.texture) SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    return label.texture ? &label : nullptr;
}

void SdlRenderBackend::SetClip(const DrawCommand& command) {
    if (command.clipped) {
        const SDL_Rect clip{command.clip.x, command.clip.y, command.clip.width, command.clip.height};
        SDL_RenderSetClipRect(_renderer, &clip);
    } else {
        SDL_RenderSetClipRect(_renderer, nullptr);
    }
}

void SdlRenderBackend::Flush() {
    if (_indices.empty()) return;
    SDL_RenderGeometry(_renderer, _batchTexture, _vertices.data(), static_cast<int>(_vertices.size()), _indices.data(),
                       static_cast<int>(_indices.size()));
    _vertices.clear();
    _indices.clear();
}

void SdlRenderBackend::DrawText(const DrawCommand& command) {
    const Rect bounds = command.Bounds();
    const float scale = command.textScale > 0.0f ? command.textScale : 1.0f;
    const SDL_Color c = ToSdl(command.color);
    auto drawCaret = [&](float x) {
        if (!command.caret) return;
        const float h = static_cast<float>(command.fontPixels) * scale;
        const SDL_FRect bar{x + 1.0f, bounds.y + (bounds.height - h) * 0.5f, std::max(2.0f, h * 0.06f), h};
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(_renderer, &bar);
    };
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
    const float w = static_cast<float>(label->width) * scale, h = static_cast<float>(label->height) * scale;
    float x = bounds.x + (bounds.width - w) * 0.5f;
    if (command.align == DrawCommand::Align::Left) x = bounds.x;
    if (command.align == DrawCommand::Align::Right) x = bounds.x + bounds.width - w;
    const SDL_FRect dest{x, bounds.y + (bounds.height - h) * 0.5f, w, h};
    SDL_SetTextureColorMod(label->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(label->texture, c.a);
    SDL_RenderCopyF(_renderer, label->texture, nullptr, &dest);
    drawCaret(x + w);
}

void SdlRenderBackend::Draw(const RenderList& list) {
    ++_frame;
    _vertices.clear();
    _indices.clear();
    _batchTexture = nullptr;
    _batchClipped = false;
    SDL_RenderSetClipRect(_renderer, nullptr);
    bool clipSet = false;
    for (const DrawCommand& command : list.Commands()) {
        if (command.kind == DrawCommand::Kind::Clear) {
            Flush();
            const SDL_Color c = ToSdl(command.color);
            SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, 255);
            SDL_RenderSetClipRect(_renderer, nullptr);
            clipSet = false;
            SDL_RenderClear(_renderer);
            continue;
        }
        const bool sameClip = command.clipped == _batchClipped &&
                              (!command.clipped || (command.clip.x == _batchClip.x && command.clip.y == _batchClip.y &&
                                                    command.clip.width == _batchClip.width &&
                                                    command.clip.height == _batchClip.height));
        if (command.kind == DrawCommand::Kind::Text) {
            Flush();
            SetClip(command);
            clipSet = true;
            _batchClipped = command.clipped;
            _batchClip = command.clip;
            DrawText(command);
            continue;
        }
        SDL_Texture* texture = nullptr;
        float u0 = 0.0f, v0 = 1.0f, u1 = 1.0f, v1 = 0.0f;  // texture coordinates of uv (0, 0) and (1, 1)
        if (command.kind == DrawCommand::Kind::Sprite && command.sprite) {
            const Texture& t = TextureOf(*command.sprite);
            texture = t.texture;
            if (texture != _placeholder.texture && t.width > 0 && t.height > 0) {
                const bopper::Rect& r = command.sprite->PixelRect();
                u0 = r.x / static_cast<float>(t.width);
                u1 = (r.x + r.width) / static_cast<float>(t.width);
                v0 = (r.y + r.height) / static_cast<float>(t.height);  // the sprite's bottom row
                v1 = r.y / static_cast<float>(t.height);
            }
        }
        if (texture != _batchTexture || !sameClip || !clipSet) {
            Flush();
            _batchTexture = texture;
            SetClip(command);
            clipSet = true;
            _batchClipped = command.clipped;
            _batchClip = command.clip;
        }
        const SDL_Color color = ToSdl(command.color);
        const Vector2 uv[4] = {{command.uvMin.x, command.uvMin.y},
                               {command.uvMax.x, command.uvMin.y},
                               {command.uvMax.x, command.uvMax.y},
                               {command.uvMin.x, command.uvMax.y}};
        const int base = static_cast<int>(_vertices.size());
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex vertex;
            vertex.position = {command.corners[i].x, command.corners[i].y};
            vertex.color = color;
            vertex.tex_coord = {u0 + (u1 - u0) * uv[i].x, v0 + (v1 - v0) * uv[i].y};
            _vertices.push_back(vertex);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
    }
    Flush();
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Pictures of labels no longer shown go after a while.
    if (_frame % 30 == 0) {
        for (auto it = _labels.begin(); it != _labels.end();) {
            if (it->second.usedFrame + kLabelKeepFrames < _frame) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = _labels.erase(it);
            } else {
                ++it;
            }
        }
    }
}

bool SdlRenderBackend::SavePng(const std::filesystem::path& file) const {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) {
        Log::Error(std::string("[Render] | screenshot: the target has no size: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("[Render] | screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
    if (!ok) Log::Error(std::string("[Render] | screenshot: the pixels cannot be read: ") + SDL_GetError());
    if (ok && IMG_SavePNG(surface, file.string().c_str()) != 0) {
        Log::Error("[Render] | screenshot: cannot write '" + file.string() + "': " + IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace bopper
