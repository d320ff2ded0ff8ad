// SdlRenderBackend: draws render lists with an SDL renderer — a window's, or a software renderer
// on a surface for tests and screenshots. Holds the textures it has loaded (PNG files found by
// resource path in the content's roots, kept for its life), a placeholder for a texture or font
// that is missing (an error names the path once), and text pictured with SDL2_ttf in a font found
// on the system at run time (overridable). Steady-state frames allocate nothing (a label's
// picture is made again only when it changes).
#pragma once

#include "engine/render/RenderList.h"
#include "engine/render/Screenshot.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace bopper {

class Component;
class Resources;
class Sprite;

class SdlRenderBackend {
public:
    // Draws with `renderer` (not owned; must outlive the backend) from the textures of `resources`.
    // `fontPath` empty: the first font found by FindFont.
    SdlRenderBackend(SDL_Renderer* renderer, const Resources& resources, std::filesystem::path fontPath = {});
    ~SdlRenderBackend();
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    void Draw(const RenderList& list);

    // $BOPPER_FONT, then the free fonts Debian's font packages install; nullopt when none exists.
    static std::optional<std::filesystem::path> FindFont();
    // The font in use; empty when none could be opened (labels then show a placeholder box).
    const std::filesystem::path& FontPath() const { return _fontPath; }

    // What the renderer's target shows now, as a PNG file; false (with an error) when it cannot.
    bool SavePng(const std::filesystem::path& file) const;
    // What the renderer's target holds now, read back; nullopt (with an error) when it cannot be.
    std::optional<Screenshot> ReadPixels() const;

    // Textures loaded so far, and how many of them were missing (drawn as the placeholder).
    std::size_t LoadedTextures() const { return _textures.size(); }
    std::size_t MissingTextures() const { return _missing; }

private:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    struct Label {
        std::string text;
        int pixels = 0;
        // The box the words were fitted to, in the label's own pixels.
        int boxWidth = 0;
        int boxHeight = 0;
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t usedFrame = 0;
    };

    const Texture& TextureOf(const Sprite& sprite);
    const Texture& Load(const std::string& path);
    TTF_Font* FontOf(int pixels);
    Label* LabelOf(const DrawCommand& command);
    void DrawText(const DrawCommand& command);
    void DrawSprite(const DrawCommand& command);
    void DrawSolid(const DrawCommand& command);
    // Sets the renderer's clip when it differs from the last one set.
    void SetClip(const DrawCommand& command);

    SDL_Renderer* _renderer;
    const Resources& _resources;
    std::filesystem::path _fontPath;
    bool _fontMissingLogged = false;
    std::unordered_map<std::string, Texture> _textures;
    std::unordered_map<const Sprite*, const Texture*> _spriteTextures;
    std::unordered_map<int, TTF_Font*> _fonts;
    std::unordered_map<const Component*, Label> _labels;
    Texture _placeholder;
    std::size_t _missing = 0;
    std::uint64_t _frame = 0;
    bool _clipKnown = false;
    bool _clipped = false;
    PixelRect _clip;
    bool _ttfReady = false;
    bool _imgReady = false;
};

}  // namespace bopper
