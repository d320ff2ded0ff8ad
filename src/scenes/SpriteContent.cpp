// SpriteContent: loading the art, lane picture names and the stage of each song.
#include "scenes/SpriteContent.h"

#include "engine/log/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/resources/Templates.h"

#include <cctype>
#include <utility>

namespace bopper {
namespace {

// Finds the pictures for a match: it loads the generated atlas index, builds lane sprite names and
// picks a stage template from the song's name. DressStage joins the last step to Templates, while
// sprite lookups go to SpriteAtlas. Unknown songs and lanes fall back to a default instead of
// failing.
constexpr const char* kLaneNames[4] = {"Left", "Down", "Up", "Right"};

// The stage of each built-in song (lower case), by the opponent who sings it.
constexpr std::pair<std::string_view, std::string_view> kSongStages[] = {
    {"tutorial", "Rooftop"}, {"sample", "Harbor"},    {"sunday", "Harbor"},     {"curfew", "Harbor"},
    {"heirloom", "Harbor"},  {"moonlit", "Rooftop"},  {"smoothtalk", "Rooftop"}, {"encore", "Rooftop"},
    {"bootup", "Street"},    {"overclock", "Street"}, {"shutdown", "Street"},   {"cauldron", "Forest"},
    {"hexline", "Forest"},   {"midnight", "Forest"},
};

}  // namespace

// Returns 0 both when the art is already loaded and when there is no index, so 0 alone does not
// mean failure.
int LoadSpriteContent(const Resources& resources, AssetStore& store) {
    if (SpriteAtlas::HasArt(store)) return 0;
    if (!resources.Resolve(SpriteAtlas::kIndexPath, Resources::kTextExtensions)) {
        Log::Info("[SpriteContent] | no generated art in this content (no '" + std::string(SpriteAtlas::kIndexPath) +
                  "'); the match shows no pictures");
        return 0;
    }
    return SpriteAtlas::LoadIndex(resources, store);
}

const Sprite* SpriteNamed(const AssetStore& store, std::string_view name) { return SpriteAtlas::Find(store, name); }

// A lane outside 0 to 3 gives the "Left" picture, which keeps the array index in range.
std::string LaneSprite(std::string_view kind, int lane) {
    return std::string(kind) + "/" + kLaneNames[lane >= 0 && lane < 4 ? lane : 0];
}

// Matches the whole name regardless of case: "Midnight" becomes "midnight" and gives
// "Stage/Forest".
std::string StageForSong(std::string_view song) {
    std::string lower(song);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [name, stage] : kSongStages)
        if (name == lower) return "Stage/" + std::string(stage);
    return "Stage/Street";
}

SceneObject* DressStage(Templates& templates, SceneManager& scenes, SceneObject& background, AssetStore& store,
                        std::string_view song) {
    return templates.Instantiate(StageForSong(song), scenes, &background, store);
}

}  // namespace bopper
