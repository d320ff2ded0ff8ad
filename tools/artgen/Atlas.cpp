// Atlas: row packing, edge extrusion and the PNG and JSON files.
#include "Atlas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

namespace artgen {
namespace {

// Room around each sprite, filled with copies of its edge so that filtering at the edge never
// reaches a neighbour.
constexpr int kBorder = 2;
// Rows wrap at this width unless a single sprite is wider, in which case Pack raises the limit.
constexpr int kMaxWidth = 2048;

// Gives at least 64: 10 and 64 both give 64, and 65 gives 128.
int NextPowerOfTwo(int v) {
    int p = 64;
    while (p < v) p *= 2;
    return p;
}

}  // namespace

// Packs the sprites in rows, tallest first, and returns the texture. `placed` is refilled in the
// order of `atlas.sprites`, not in packing order, and its rectangles leave out the border.
Pixmap Pack(const Atlas& atlas, std::vector<PlacedSprite>& placed) {
    std::vector<std::size_t> order(atlas.sprites.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorting by height puts sprites of similar height in one row, which wastes less space. Equal
    // heights are ordered by name, so that the layout does not depend on the order of the input.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const SpriteImage& sa = atlas.sprites[a];
        const SpriteImage& sb = atlas.sprites[b];
        if (sa.pixels.Height() != sb.pixels.Height()) return sa.pixels.Height() > sb.pixels.Height();
        return sa.name < sb.name;
    });
    int widest = 0;
    for (const SpriteImage& s : atlas.sprites) widest = std::max(widest, s.pixels.Width() + 2 * kBorder);
    const int width = std::max(NextPowerOfTwo(widest), std::min(kMaxWidth, NextPowerOfTwo(widest)));
    // 2048 in the usual case. A sprite 3000 wide needs 3004 with its border, which raises the
    // limit to 4096, so every sprite fits in a row of its own.
    const int limit = std::max(width, kMaxWidth);

    placed.clear();
    placed.resize(atlas.sprites.size());
    int x = 0, y = 0, rowHeight = 0;
    for (std::size_t index : order) {
        const SpriteImage& s = atlas.sprites[index];
        const int w = s.pixels.Width() + 2 * kBorder, h = s.pixels.Height() + 2 * kBorder;
        // Sprites 1000 wide take 1004 each: two reach 2008, and the third would reach 3012, past
        // 2048, so it opens a new row below the tallest of the last one.
        if (x + w > limit) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        placed[index] = {s.name, x + kBorder, y + kBorder, s.pixels.Width(), s.pixels.Height(), s.pivot};
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    // The texture is cut to the space really used and need not be a power of two; in the case of
    // two sprites 1000 wide it is 2008.
    int usedWidth = 0;
    for (const PlacedSprite& p : placed) usedWidth = std::max(usedWidth, p.x + p.width + kBorder);
    const int height = y + rowHeight;

    // An atlas without sprites still gives a texture of one pixel.
    Pixmap texture(std::max(usedWidth, 1), std::max(height, 1));
    for (std::size_t i = 0; i < atlas.sprites.size(); ++i) {
        const Pixmap& src = atlas.sprites[i].pixels;
        const PlacedSprite& at = placed[i];
        // An empty sprite has no edge to copy, and the clamp below would get an upper bound under
        // its lower one. It keeps its entry in `placed`.
        if (src.Width() == 0 || src.Height() == 0) continue;
        for (int j = -kBorder; j < src.Height() + kBorder; ++j) {
            for (int k = -kBorder; k < src.Width() + kBorder; ++k) {
                // Positions in the border are pulled back to the nearest pixel of the sprite:
                // columns -2 and -1 both read column 0, and a corner repeats the corner pixel.
                const int sx = std::clamp(k, 0, src.Width() - 1), sy = std::clamp(j, 0, src.Height() - 1);
                texture.At(at.x + k, at.y + j) = src.At(sx, sy);
            }
        }
    }
    return texture;
}

bool WritePng(const std::filesystem::path& file, const Pixmap& pixels, std::string& error) {
    std::error_code ec;
    // An error here is not reported on its own; if the folder is missing, the save below fails and
    // gives the message.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::vector<std::uint8_t> bytes = pixels.ToRgba8();
    // The surface uses `bytes` without copying it, so the vector has to live until the surface is
    // freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), pixels.Width(), pixels.Height(), 32,
                                                              pixels.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    const int result = IMG_SavePNG(surface, file.string().c_str());
    // Freed before the result is checked, so that both ways out release it.
    SDL_FreeSurface(surface);
    if (result != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool WriteAtlas(const std::filesystem::path& root, const Atlas& atlas, std::string& error) {
    std::vector<PlacedSprite> placed;
    const Pixmap texture = Pack(atlas, placed);
    const std::filesystem::path base = root / atlas.texture;
    // The extension is added as text, so a dot in the texture's name is kept. If the picture
    // fails, no JSON is written.
    if (!WritePng(std::filesystem::path(base.string() + ".png"), texture, error)) return false;

    nlohmann::ordered_json doc;
    doc["texture"] = atlas.texture;
    doc["pixelsPerUnit"] = atlas.pixelsPerUnit;
    nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
    std::vector<PlacedSprite> byName = placed;
    // Listed by name, so a change in the packing alters the rectangles but not the order of the
    // entries.
    std::sort(byName.begin(), byName.end(),
              [](const PlacedSprite& a, const PlacedSprite& b) { return a.name < b.name; });
    for (const PlacedSprite& p : byName) {
        // Pivots rounded so that the text does not carry float noise.
        auto round4 = [](float v) { return std::round(static_cast<double>(v) * 10000.0) / 10000.0; };
        sprites.push_back({{"name", p.name},
                           {"rect", {p.x, p.y, p.width, p.height}},
                           {"pivot", {round4(p.pivot.x), round4(p.pivot.y)}}});
    }
    doc["sprites"] = std::move(sprites);
    std::ofstream out(base.string() + ".json", std::ios::binary | std::ios::trunc);
    out << doc.dump(1) << "\n";
    // Catches a file that could not be opened as well as a failed write, because a stream that
    // failed to open ignores the output and stays failed.
    if (!out) {
        error = "cannot write " + base.string() + ".json";
        return false;
    }
    return true;
}

}  // namespace artgen
