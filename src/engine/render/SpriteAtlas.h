// SpriteAtlas: loads the descriptions of texture atlases into the asset store, one Sprite per
// entry, under the entry's name. An atlas is a JSON document beside its texture:
//
//     {"texture": "Art/Characters/Hero", "pixelsPerUnit": 36,
//      "sprites": [{"name": "Hero_Idle_0", "rect": [2, 2, 331, 382], "pivot": [0.5, 0.46]}]}
//
// `rect` is [x, y, width, height] in texture pixels, x and y the top-left corner counted from the
// image's top; `pivot` (optional, the centre by default) is a fraction of the rectangle from its
// lower-left corner. An index document lists atlases: {"atlases": ["Art/Icons", ...]}.
//
// Failures never stop the game: a missing or broken atlas (or index) is an error naming its path
// and loads nothing; a bad entry is skipped with a warning naming the atlas and the entry. Once any
// atlas is loaded into a store, asking it for a sprite it lacks (Find, Frames) is an error naming
// the sprite, logged once per name; a store without any art answers nullptr quietly, which is how
// a headless run without pictures goes on.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/render/Sprite.h"

#include <string_view>
#include <vector>

namespace bopper {

class Resources;

class SpriteAtlas {
public:
    static constexpr std::string_view kIndexPath = "Art/index";

    // Registers every good entry of the atlas at `atlasPath` (a resource path, no extension) as a
    // Sprite in `store`; how many of its sprites the store now holds. Loading an atlas again is
    // harmless (the sprites already there stay).
    static int Load(const Resources& resources, AssetStore& store, std::string_view atlasPath);
    // Loads every atlas the index lists; the number of sprites they gave.
    static int LoadIndex(const Resources& resources, AssetStore& store, std::string_view indexPath = kIndexPath);

    // True once an atlas has been loaded into `store`.
    static bool HasArt(const AssetStore& store);
    // The sprite called `name`, or nullptr (an error once per name when the store has art).
    static const Sprite* Find(const AssetStore& store, std::string_view name);
    // The frames "<prefix>_0", "<prefix>_1", ... up to the first one missing; empty (and the error
    // for "<prefix>_0") when there is not even a first.
    static std::vector<const Sprite*> Frames(const AssetStore& store, std::string_view prefix);

    // Registers "SpriteRenderer" with the component factory so that templates can show sprites:
    // "sprite" (a sprite's name; one not in the store leaves the renderer empty, as Find says),
    // "color" ([r, g, b] or [r, g, b, a]), "sortingOrder", "drawMode" ("Simple", "Sliced",
    // "Tiled"), "size" ([w, h], for Sliced and Tiled), "flipX", "flipY". Registering again is harmless.
    static void RegisterSpriteRendererType();
};

}  // namespace bopper
