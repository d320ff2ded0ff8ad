// SpriteAtlas: an atlas document becomes sprites in the store; a missing or broken atlas is one
// error naming it and a bad entry is skipped with a warning; once art is loaded a missing sprite is
// an error, once per name; templates show sprites by name through the sprite renderer's fields.
#include "engine/render/SpriteAtlas.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace bopper {
namespace {

// A plain struct rather than a fixture, so that a test can build several independent sets, as the
// loop over broken atlases and the missing index do. The log comes first and so captures from
// before the other members are built.
struct AtlasRoot {
    LogCapture log;
    TemporaryFolder folder{"sprite-atlas"};
    Resources resources;
    AssetStore store;

    // The temporary folder is the resource root, so the resource path "Art/Hero" stands for
    // Art/Hero.json and Art/Hero.png inside it.
    AtlasRoot() { resources.AddRoot(folder.Path()); }
    // Creates the folders on the way, then writes the text unchanged; binary mode prevents
    // line-ending conversion. The stream is a temporary that closes at the end of its statement,
    // so the file is complete before a test loads it.
    void Write(const std::string& path, const std::string& text) {
        const auto file = folder.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
};

// Two frames at 36 pixels a unit. Only the first gives a pivot, so the second shows the default.
constexpr const char* kHero = R"({"texture": "Art/Hero", "pixelsPerUnit": 36, "sprites": [
    {"name": "Hero_Idle_0", "rect": [2, 4, 100, 200], "pivot": [0.5, 0.25]},
    {"name": "Hero_Idle_1", "rect": [106, 4, 100, 200]}]})";

TEST(SpriteAtlas, AGoodAtlasRegistersEverySpriteWithItsRectPivotAndScale) {
    AtlasRoot root;
    root.Write("Art/Hero.json", kHero);
    // The content is no picture, but the file has to exist: a missing texture is logged as an
    // error, and this test ends by expecting none.
    root.Write("Art/Hero.png", "not read by the loader");
    EXPECT_EQ(SpriteAtlas::Load(root.resources, root.store, "Art/Hero"), 2);

    const Sprite* idle = root.store.Find<Sprite>("Hero_Idle_0");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->TexturePath(), "Art/Hero");
    EXPECT_EQ(idle->PixelRect(), (Rect{2.0f, 4.0f, 100.0f, 200.0f}));
    EXPECT_FLOAT_EQ(idle->Pivot().y, 0.25f);
    EXPECT_FLOAT_EQ(idle->PixelsPerUnit(), 36.0f);
    // No pivot: the centre.
    EXPECT_FLOAT_EQ(root.store.Find<Sprite>("Hero_Idle_1")->Pivot().x, 0.5f);
    // Frames takes the name without its number and gathers Hero_Idle_0 and Hero_Idle_1.
    EXPECT_EQ(SpriteAtlas::Frames(root.store, "Hero_Idle").size(), 2u);
    // Loading it again keeps the same sprites.
    EXPECT_EQ(SpriteAtlas::Load(root.resources, root.store, "Art/Hero"), 2);
    // The address must stay the same, not just the values, because sprite renderers hold plain
    // pointers to sprites.
    EXPECT_EQ(root.store.Find<Sprite>("Hero_Idle_0"), idle);
    EXPECT_EQ(root.log.Count(LogLevel::Error) + root.log.Count(LogLevel::Warning), 0);
}

TEST(SpriteAtlas, AMissingOrBrokenAtlasIsOneErrorNamingItAndLoadsNothing) {
    const struct {
        const char* name;
        const char* text;  // nullptr: no file
        const char* error;
    } cases[] = {
        {"missing", nullptr, "[SpriteAtlas] | Load | 'Art/Gone' | no such atlas"},
        {"not JSON", "{sprites", "[SpriteAtlas] | Load | 'Art/Gone' | not an atlas document"},
        {"no sprites", R"({"texture": "Art/Gone"})", "[SpriteAtlas] | Load | 'Art/Gone' | an atlas needs"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps the errors and sprites of one case out of the next.
        AtlasRoot root;
        if (c.text) root.Write("Art/Gone.json", c.text);
        EXPECT_EQ(SpriteAtlas::Load(root.resources, root.store, "Art/Gone"), 0);
        EXPECT_TRUE(root.log.ContainsSubstring(LogLevel::Error, c.error));
        // A failed load must not count as art, since from then on every lookup of a missing sprite
        // would be reported as an error.
        EXPECT_FALSE(SpriteAtlas::HasArt(root.store));
    }
}

TEST(SpriteAtlas, ABadEntryIsSkippedWithAWarningAndTheOthersLoad) {
    AtlasRoot root;
    root.Write("Art/Mixed.png", "");
    root.Write("Art/Mixed.json", R"({"texture": "Art/Mixed", "sprites": [
        {"name": "Good", "rect": [0, 0, 8, 8]},
        {"name": "NoArea", "rect": [0, 0, 0, 8]},
        {"rect": [0, 0, 8, 8]},
        {"name": "ShortRect", "rect": [0, 0, 8]},
        {"name": "Also", "rect": [8, 0, 8, 8], "pivot": [0, 0]}]})");
    // Entries 0 and 4 load. Entry 1 has a width of 0, entry 2 has no name and entry 3 has three
    // numbers in its rect. The warnings give positions in the document's list, counted from 0 with
    // skipped entries included.
    EXPECT_EQ(SpriteAtlas::Load(root.resources, root.store, "Art/Mixed"), 2);
    EXPECT_NE(root.store.Find<Sprite>("Good"), nullptr);
    EXPECT_NE(root.store.Find<Sprite>("Also"), nullptr);
    EXPECT_EQ(root.store.Find<Sprite>("NoArea"), nullptr);
    EXPECT_TRUE(root.log.ContainsSubstring(LogLevel::Warning, "'Art/Mixed' | sprites[1] 'NoArea'"));
    EXPECT_TRUE(root.log.ContainsSubstring(LogLevel::Warning, "sprites[2] has no name; skipped"));
    EXPECT_TRUE(root.log.ContainsSubstring(LogLevel::Warning, "sprites[3] 'ShortRect' needs a rect"));
    EXPECT_EQ(root.log.Count(LogLevel::Error), 0);
}

TEST(SpriteAtlas, TheIndexLoadsItsAtlasesAndAMissingTextureIsAnError) {
    AtlasRoot root;
    root.Write("Art/Hero.json", kHero);
    root.Write("Art/index.json", R"({"atlases": ["Art/Hero", 7]})");
    // The result counts sprites, not atlases: Art/Hero brings two and the 7 is skipped. Hero.png
    // is deliberately not written, which logs an error but still lets the sprites load.
    EXPECT_EQ(SpriteAtlas::LoadIndex(root.resources, root.store), 2);
    EXPECT_TRUE(root.log.ContainsSubstring(LogLevel::Error, "'Art/Hero' | its texture 'Art/Hero' is missing"));
    EXPECT_TRUE(root.log.ContainsSubstring(LogLevel::Warning, "atlases[1] is not a resource path"));

    AtlasRoot empty;
    EXPECT_EQ(SpriteAtlas::LoadIndex(empty.resources, empty.store), 0);
    EXPECT_TRUE(empty.log.ContainsSubstring(LogLevel::Error, "'Art/index' | no such atlas index"));
}

TEST(SpriteAtlas, OnceArtIsLoadedAMissingSpriteIsOneErrorPerName) {
    AtlasRoot root;
    // Without art a store answers quietly: a headless run without pictures.
    EXPECT_EQ(SpriteAtlas::Find(root.store, "Lane/Target/Left"), nullptr);
    EXPECT_TRUE(SpriteAtlas::Frames(root.store, "Hero_Idle").empty());
    EXPECT_EQ(root.log.Count(LogLevel::Error), 0);

    root.Write("Art/Hero.png", "");
    root.Write("Art/Hero.json", kHero);
    SpriteAtlas::Load(root.resources, root.store, "Art/Hero");
    // Three rounds ask for two missing names, yet there are two errors rather than six. The quiet
    // lookup of the same lane name before the art was loaded does not use up its one report.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SpriteAtlas::Find(root.store, "Lane/Target/Left"), nullptr);
        EXPECT_TRUE(SpriteAtlas::Frames(root.store, "Hero_Sing").empty());
    }
    EXPECT_EQ(root.log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(
        root.log.Contains(LogLevel::Error, "[SpriteAtlas] | Find | no sprite 'Lane/Target/Left' in the loaded art"));
    // Frames starts at number 0, so the error names the first frame it looked for and not the bare
    // "Hero_Sing".
    EXPECT_TRUE(root.log.Contains(LogLevel::Error, "[SpriteAtlas] | Find | no sprite 'Hero_Sing_0' in the loaded art"));
}

TEST(SpriteAtlas, ATemplateShowsASpriteByNameThroughItsRenderer) {
    AtlasRoot root;
    root.Write("Art/Hero.png", "");
    root.Write("Art/Hero.json", kHero);
    SpriteAtlas::Load(root.resources, root.store, "Art/Hero");
    root.Write("Props/Tail.json", R"({"components": [{"type": "SpriteRenderer", "fields": {
        "sprite": "Hero_Idle_1", "color": [1, 0.5, 0.25], "sortingOrder": 23, "drawMode": "Sliced",
        "size": [0.9, 4], "flipY": true}}]})");
    // Must come before Instantiate, which needs the type to be known to turn "SpriteRenderer" and
    // its fields into a component.
    SpriteAtlas::RegisterSpriteRendererType();
    // The engine is declared after the root and so is destroyed first; the store's sprites outlive
    // the renderer that points at them.
    Engine engine;
    Templates templates(root.resources);
    // The store is passed along so that the text "Hero_Idle_1" can be resolved to the loaded
    // sprite itself.
    SceneObject* tail = templates.Instantiate("Props/Tail", engine.GetSceneManager(), nullptr, root.store);
    ASSERT_NE(tail, nullptr);
    const SpriteRenderer* renderer = tail->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sprite, root.store.Find<Sprite>("Hero_Idle_1"));
    // The template gives three colour numbers; the alpha left out becomes 1.
    EXPECT_EQ(renderer->color, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(renderer->sortingOrder, 23);
    EXPECT_EQ(renderer->drawMode, SpriteRenderer::DrawMode::Sliced);
    EXPECT_FLOAT_EQ(renderer->size.y, 4.0f);
    EXPECT_TRUE(renderer->flipY);
    EXPECT_EQ(root.log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace bopper
