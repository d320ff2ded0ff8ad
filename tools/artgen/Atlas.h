// Atlas: packs named pictures into one texture and writes it as a PNG beside a JSON description
// (`texture`, `pixelsPerUnit`, and per sprite its `name`, `rect` [x, y, w, h] in texture pixels
// with x, y the top-left corner counted from the image's top, and `pivot`, a fraction of the rect
// from its lower-left corner), which the game's SpriteAtlas loader reads.
#pragma once

#include "Raster.h"

#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

struct SpriteImage {
    std::string name;
    Pixmap pixels;
    V2 pivot{0.5f, 0.5f};
};

struct PlacedSprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    V2 pivot;
};

struct Atlas {
    // The texture's resource path ("Art/Characters/Hero"); the files are root/path + .png/.json.
    std::string texture;
    float pixelsPerUnit = 100.0f;
    std::vector<SpriteImage> sprites;
};

// Packs the sprites in rows (tallest first, then by name, so the layout never depends on the order
// they were drawn in), with a border of repeated edge pixels around each.
Pixmap Pack(const Atlas& atlas, std::vector<PlacedSprite>& placed);
// Writes root/texture.png and root/texture.json; false with `error` set on failure.
bool WriteAtlas(const std::filesystem::path& root, const Atlas& atlas, std::string& error);
// One picture as a PNG.
bool WritePng(const std::filesystem::path& file, const Pixmap& pixels, std::string& error);

}  // namespace artgen
