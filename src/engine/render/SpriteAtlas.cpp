// SpriteAtlas: reading atlas and index documents, the store's record of loaded art, and the
// sprite renderer's template fields.
#include "engine/render/SpriteAtlas.h"

#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

#include <set>
#include <string>

namespace bopper {
namespace {

// What a store knows about its art: the atlases loaded and the missing names already reported.
class LoadedArt : public Asset {
public:
    std::string_view TypeName() const override { return "LoadedArt"; }
    // One path is added for each Load that reaches its end, so loading an atlas twice lists it
    // twice.
    std::vector<std::string> atlases;
    // Names for which Find has already logged an error; each is kept so that it is logged only
    // once.
    std::set<std::string, std::less<>> reported;
};

// A name no sprite can have: atlas names never start with a bracket.
constexpr const char* kRecordName = "[SpriteAtlas]";

// Null until a Load has got past its document checks. The record comes back mutable even from a
// const store, which is what lets Find note reported names.
LoadedArt* Record(const AssetStore& store) { return store.Find<LoadedArt>(kRecordName); }

std::string Where(std::string_view path) { return "[SpriteAtlas] | Load | '" + std::string(path) + "' | "; }

// The array and its exact length are checked before any element is read, so callers can index up
// to `count` freely after a true result.
bool Numbers(const nlohmann::json& value, std::size_t count) {
    if (!value.is_array() || value.size() != count) return false;
    for (const auto& v : value)
        if (!v.is_number()) return false;
    return true;
}

// One entry as a sprite's fields; false with the reason when it does not fit.
bool ReadEntry(const nlohmann::json& entry, std::string& name, Rect& rect, Vector2& pivot, std::string& why) {
    // The comma expression stores the reason and then yields false. On failure the other outputs
    // may be partly filled, so the caller must use only `why`.
    if (!entry.is_object()) return why = "is not an object", false;
    const auto n = entry.find("name");
    if (n == entry.end() || !n->is_string() || n->get<std::string>().empty()) return why = "has no name", false;
    name = n->get<std::string>();
    const auto r = entry.find("rect");
    if (r == entry.end() || !Numbers(*r, 4)) return why = "'" + name + "' needs a rect of four numbers", false;
    rect = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
    // Stricter than the Sprite constructor, which accepts a size of 0: a rect of [0, 0, 0, 10] is
    // refused here and never becomes a sprite.
    if (!(rect.width > 0.0f && rect.height > 0.0f) || rect.x < 0.0f || rect.y < 0.0f)
        return why = "'" + name + "' has a rect outside the texture or without area", false;
    pivot = {0.5f, 0.5f};
    if (const auto p = entry.find("pivot"); p != entry.end()) {
        if (!Numbers(*p, 2)) return why = "'" + name + "' needs a pivot of two numbers", false;
        pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    }
    return true;
}

}  // namespace

int SpriteAtlas::Load(const Resources& resources, AssetStore& store, std::string_view atlasPath) {
    const std::string where = Where(atlasPath);
    // Resolving before parsing gives a missing file its own message, apart from one that exists
    // but does not hold a JSON object.
    if (!resources.Resolve(atlasPath, Resources::kTextExtensions)) {
        Log::Error(where + "no such atlas");
        return 0;
    }
    const std::optional<nlohmann::json> doc = resources.LoadJson(atlasPath);
    if (!doc || !doc->is_object()) {
        Log::Error(where + "not an atlas document");
        return 0;
    }
    const auto texture = doc->find("texture");
    const auto sprites = doc->find("sprites");
    // The end test must stay first, because the iterator may not be dereferenced when the key is
    // absent.
    const bool hasTexture = texture != doc->end() && texture->is_string() && !texture->get<std::string>().empty();
    if (!hasTexture || sprites == doc->end() || !sprites->is_array()) {
        Log::Error(where + "an atlas needs a \"texture\" and a list of \"sprites\"");
        return 0;
    }
    const std::string texturePath = texture->get<std::string>();
    // A missing texture is reported but does not stop the load: the sprites store only the path,
    // so they can be registered without the image.
    if (!resources.Resolve(texturePath, {".png"}))
        Log::Error(where + "its texture '" + texturePath + "' is missing; its sprites show as placeholders");
    // One scale serves every sprite of the atlas. A number of 0 or less passes through here and is
    // replaced by 100 in the Sprite constructor, with a warning for each sprite.
    float pixelsPerUnit = Sprite::kDefaultPixelsPerUnit;
    if (const auto ppu = doc->find("pixelsPerUnit"); ppu != doc->end()) {
        if (ppu->is_number())
            pixelsPerUnit = ppu->get<float>();
        else
            Log::Warning(where + "pixelsPerUnit is not a number; using 100");
    }

    // Created only after the document checks, so a broken atlas leaves HasArt false. An atlas with
    // an empty sprite list still makes it true.
    LoadedArt& record = store.GetOrCreate<LoadedArt>(kRecordName);
    int count = 0;
    for (std::size_t i = 0; i < sprites->size(); ++i) {
        // Declared inside the loop so that nothing from a skipped entry carries over to the next.
        std::string name, why;
        Rect rect;
        Vector2 pivot;
        if (!ReadEntry((*sprites)[i], name, rect, pivot, why)) {
            Log::Warning(where + "sprites[" + std::to_string(i) + "] " + why + "; skipped");
            continue;
        }
        // The first sprite under a name wins, and its rect and pivot stay as they are. If the
        // texture path matches, it still counts, so loading an atlas of 8 good sprites again
        // returns 8; a different texture is a name clash and is skipped.
        if (const Sprite* existing = store.Find<Sprite>(name)) {
            if (existing->TexturePath() == texturePath) {
                ++count;
            } else {
                Log::Warning(where + "sprite '" + name + "' is already loaded from '" + existing->TexturePath() +
                             "'; skipped");
            }
            continue;
        }
        try {
            // The first `name` is the store's key; the arguments after it are those of the Sprite
            // constructor.
            store.GetOrCreate<Sprite>(name, name, texturePath, rect, pivot, pixelsPerUnit);
            ++count;
        } catch (const std::logic_error& e) {
            // A std::logic_error costs only this entry, and the loop goes on with the next.
            Log::Warning(where + "sprites[" + std::to_string(i) + "]: " + e.what() + "; skipped");
        }
    }
    // `record` was taken before the loop added sprites, so this relies on the store keeping its
    // assets in place as it grows.
    record.atlases.emplace_back(atlasPath);
    return count;
}

int SpriteAtlas::LoadIndex(const Resources& resources, AssetStore& store, std::string_view indexPath) {
    const std::string where = "[SpriteAtlas] | LoadIndex | '" + std::string(indexPath) + "' | ";
    if (!resources.Resolve(indexPath, Resources::kTextExtensions)) {
        Log::Error(where + "no such atlas index");
        return 0;
    }
    const std::optional<nlohmann::json> doc = resources.LoadJson(indexPath);
    // Points into `doc`, which must outlive it. It stays null for an unreadable document, a
    // non-object, a missing key or a value that is not a list, so one check below covers them all.
    const nlohmann::json* atlases = nullptr;
    if (doc && doc->is_object()) {
        if (const auto found = doc->find("atlases"); found != doc->end() && found->is_array()) atlases = &*found;
    }
    if (!atlases) {
        Log::Error(where + "an atlas index needs a list of \"atlases\"");
        return 0;
    }
    int count = 0;
    for (std::size_t i = 0; i < atlases->size(); ++i) {
        const nlohmann::json& path = (*atlases)[i];
        if (!path.is_string() || path.get<std::string>().empty()) {
            Log::Warning(where + "atlases[" + std::to_string(i) + "] is not a resource path; skipped");
            continue;
        }
        // An atlas that fails adds 0 and the rest still load: results of 12, 0 and 5 give 17.
        count += Load(resources, store, path.get<std::string>());
    }
    return count;
}

bool SpriteAtlas::HasArt(const AssetStore& store) { return Record(store) != nullptr; }

const Sprite* SpriteAtlas::Find(const AssetStore& store, std::string_view name) {
    if (const Sprite* sprite = store.Find<Sprite>(name)) return sprite;
    LoadedArt* record = Record(store);
    // insert().second is true only the first time a name goes in, which limits the error to one
    // per name. With no record the test stops early and nothing is logged.
    if (record && record->reported.insert(std::string(name)).second)
        Log::Error("[SpriteAtlas] | Find | no sprite '" + std::string(name) + "' in the loaded art");
    return nullptr;
}

std::vector<const Sprite*> SpriteAtlas::Frames(const AssetStore& store, std::string_view prefix) {
    std::vector<const Sprite*> frames;
    const std::string base = std::string(prefix) + "_";
    // The first frame goes through Find so that a wrong prefix is reported.
    if (const Sprite* first = Find(store, base + "0")) frames.push_back(first);
    else return frames;
    for (int i = 1;; ++i) {
        // Later frames ask the store directly, because running out of them is the normal end and
        // must not log an error. With frames 0, 1 and 3 present, the result holds 0 and 1.
        const Sprite* next = store.Find<Sprite>(base + std::to_string(i));
        if (!next) break;
        frames.push_back(next);
    }
    return frames;
}

void SpriteAtlas::RegisterSpriteRendererType() {
    using reflect::ComponentFieldInfo;
    using reflect::FieldContext;
    using nlohmann::json;

    ComponentFieldInfo<SpriteRenderer> sprite;
    sprite.name = "sprite";
    sprite.read = [](const json& value, SpriteRenderer& renderer, const FieldContext& context) {
        // An explicit null clears the sprite without a lookup, so no error is logged for it.
        if (value.is_null()) {
            renderer.sprite = nullptr;
            return;
        }
        if (!value.is_string()) reflect::ThrowJsonType(value, "sprite name");
        // An unknown name is not a type error: Find returns null, and the renderer is left without
        // a sprite.
        renderer.sprite = Find(context.assets, value.get<std::string>());
    };
    ComponentFieldInfo<SpriteRenderer> color;
    color.name = "color";
    color.read = [](const json& value, SpriteRenderer& renderer, const FieldContext&) {
        // The length is settled here, so the reads below stay in range; with three numbers alpha
        // becomes 1, as in [1, 0, 0] for opaque red.
        if (!(Numbers(value, 3) || Numbers(value, 4))) reflect::ThrowJsonType(value, "colour [r, g, b(, a)]");
        renderer.color = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                          value.size() == 4 ? value[3].get<float>() : 1.0f};
    };
    ComponentFieldInfo<SpriteRenderer> drawMode;
    drawMode.name = "drawMode";
    drawMode.read = [](const json& value, SpriteRenderer& renderer, const FieldContext&) {
        // A value that is not text matches no mode and reaches the same ThrowJsonType call as an
        // unknown word. The comparison is case-sensitive.
        const std::string mode = value.is_string() ? value.get<std::string>() : std::string();
        if (mode == "Simple") renderer.drawMode = SpriteRenderer::DrawMode::Simple;
        else if (mode == "Sliced") renderer.drawMode = SpriteRenderer::DrawMode::Sliced;
        else if (mode == "Tiled") renderer.drawMode = SpriteRenderer::DrawMode::Tiled;
        else reflect::ThrowJsonType(value, "draw mode (Simple, Sliced or Tiled)");
    };
    ComponentFieldInfo<SpriteRenderer> size;
    size.name = "size";
    size.read = [](const json& value, SpriteRenderer& renderer, const FieldContext&) {
        if (!Numbers(value, 2)) reflect::ThrowJsonType(value, "size [w, h]");
        renderer.size = {value[0].get<float>(), value[1].get<float>()};
    };
    // Fields that need their own checks or a lookup use the readers above; the others bind
    // straight to a member of SpriteRenderer.
    reflect::ComponentFactory::Register<SpriteRenderer>("SpriteRenderer", {
        sprite,
        color,
        reflect::Field("sortingOrder", &SpriteRenderer::sortingOrder),
        drawMode,
        size,
        reflect::Field("flipX", &SpriteRenderer::flipX),
        reflect::Field("flipY", &SpriteRenderer::flipY),
    });
}

}  // namespace bopper
