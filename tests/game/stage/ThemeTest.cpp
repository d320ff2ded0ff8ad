// Stage set-up: the song table (any case, unknown songs falling back to its first entry), the
// creative choice, where the characters stand and face, the framing, and what bad content does.
#include "StageRig.h"

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "stage/HealthUpdate.h"
#include "stage/ThemeModel.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace bopper::stage_test {
namespace {

// Positions are compared in local space, so a character is checked against its parent. Of the
// rotation just y is compared, because the facing is a turn about that axis: 180 for player 1, 0
// for the others. The name is streamed because a failure here shows the helper's line and not the
// caller's. A null character ends this helper alone; the calling test runs on.
void ExpectAt(const CharController* character, Vector3 position, Vector3 rotation) {
    ASSERT_NE(character, nullptr);
    const Transform& t = character->GetTransform();
    EXPECT_FLOAT_EQ(t.localPosition.x, position.x) << character->GetSceneObject().Name();
    EXPECT_FLOAT_EQ(t.localPosition.y, position.y) << character->GetSceneObject().Name();
    EXPECT_FLOAT_EQ(t.localPosition.z, position.z) << character->GetSceneObject().Name();
    EXPECT_FLOAT_EQ(t.localRotation.y, rotation.y) << character->GetSceneObject().Name();
}

// ---- by song ----

struct SongCase {
    // Becomes the suffix of the test's name, so GoogleTest needs it unique within the suite and
    // free of spaces and punctuation.
    const char* name;
    const char* song;
    const char* opponent;  // player 2's template path
    CharacterType opponentType;
    Vector3 opponentAt;
    // True when the companion is expected to stand by. The test holds both the SetDJ log line and
    // the info pointer to it, in both directions.
    bool girl;
    float cameraX;
    float zoom;
    // Expected on x and y alike; z stays 1 whatever the song.
    float stageScale;
};

class ThemeBySong : public ::testing::TestWithParam<SongCase> {};

// Runs the song path from start to end: log lines, singers, camera, stage scale, then publishing.
// Pointers are asserted before they are read, so a singer that was not made ends the case instead
// of crashing it.
TEST_P(ThemeBySong, DressesTheStageFromTheSongTable) {
    const SongCase& c = GetParam();
    StageRig rig;
    int published = 0;
    // Subscribed before InitTheme, since the publishing happens inside that call. The final count
    // of 1 catches both a silent set-up and one that publishes twice.
    rig.match.theme->OnChangeTheme.Add(Delegate<void()>::FromCallable(&published, nullptr, [&] { ++published; }));

    rig.theme->InitTheme(c.song);

    EXPECT_TRUE(rig.log.Contains(LogLevel::Log, std::string("[Theme] | InitTheme | songName: ") + c.song));
    EXPECT_TRUE(rig.log.Contains(LogLevel::Log, "[Theme] | InitTheme | SetPlayer1: Character/Hero"));
    EXPECT_TRUE(rig.log.Contains(LogLevel::Log, std::string("[Theme] | InitTheme | SetPlayer2: ") + c.opponent));
    // Comparing with the flag instead of expecting true also proves the line is absent when the
    // companion already sings as the opponent.
    EXPECT_EQ(rig.log.Contains(LogLevel::Log, "[Theme] | InitTheme | SetDJ: Character/Companion"), c.girl);

    const ThemeInfo& info = rig.info();
    ASSERT_NE(info.player1, nullptr);
    EXPECT_EQ(info.player1->type, CharacterType::Hero);
    ExpectAt(info.player1, {4.0f, -2.0f, 0.0f}, {0.0f, 180.0f, 0.0f});
    ASSERT_NE(info.player2, nullptr);
    EXPECT_EQ(info.player2->type, c.opponentType);
    ExpectAt(info.player2, c.opponentAt, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(info.girl != nullptr, c.girl);
    if (c.girl) ExpectAt(info.girl, {0.0f, 0.4f, 1.0f}, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(info.player1->GetSceneObject().Parent(), &rig.theme->GetSceneObject());

    // The rig puts the camera at (0.3, 2, -10). A song moves it along x alone, for example from
    // 0.3 to -1 for the sample, while y and z keep the scene's values.
    const Vector3 camera = rig.camera->GetTransform().Position();
    EXPECT_FLOAT_EQ(camera.x, c.cameraX);
    EXPECT_FLOAT_EQ(camera.y, 2.0f);
    EXPECT_FLOAT_EQ(camera.z, -10.0f);
    EXPECT_FLOAT_EQ(rig.cameraController->tarOrthoSize(), c.zoom);
    EXPECT_FLOAT_EQ(rig.stage->GetTransform().localScale.x, c.stageScale);
    EXPECT_FLOAT_EQ(rig.stage->GetTransform().localScale.y, c.stageScale);
    EXPECT_FLOAT_EQ(rig.stage->GetTransform().localScale.z, 1.0f);

    // Addresses are compared: the asset must point at the Theme's own info and not at a copy, so
    // later changes to it are seen through the asset.
    EXPECT_EQ(rig.match.theme->info, &rig.theme->themeInfo());
    EXPECT_EQ(published, 1);
    // The unknown and the empty song name pass through here too, so falling back to the first
    // entry must not log a warning or an error.
    EXPECT_EQ(rig.log.Count(LogLevel::Error) + rig.log.Count(LogLevel::Warning), 0);
}

constexpr Vector3 kPairAt{-5.5f, -1.2f, 0.0f};
// The companion's template stands her in the middle (where she is the girl); singing, she
// takes the opponent's place, clear of the hero.
constexpr Vector3 kCompanionAt{-4.0f, 0.4f, 1.0f};

INSTANTIATE_TEST_SUITE_P(
    Songs, ThemeBySong,
    ::testing::Values(
        SongCase{"SampleAgainstThePair", "Sample", "Character/ParentsPair", CharacterType::ParentsPair, kPairAt, true,
                 -1.0f, 17.0f, 1.8f},
        SongCase{"MixedCaseFindsTheSameEntry", "sAmPLE", "Character/ParentsPair", CharacterType::ParentsPair, kPairAt,
                 true, -1.0f, 17.0f, 1.8f},
        // The companion sings as the opponent, so no second companion stands by.
        SongCase{"TutorialAgainstTheCompanion", "tutorial", "Character/Companion", CharacterType::Companion,
                 kCompanionAt, false, 0.0f, 12.5f, 1.3f},
        SongCase{"UnknownSongTakesTheFirstEntry", "No Such Song", "Character/Companion", CharacterType::Companion,
                 kCompanionAt, false, 0.0f, 12.5f, 1.3f},
        SongCase{"EmptyQueueNameTakesTheFirstEntry", "", "Character/Companion", CharacterType::Companion,
                 kCompanionAt, false, 0.0f, 12.5f, 1.3f}),
    [](const auto& info) { return std::string(info.param.name); });

// The order of the table matters: its front entry is what an unknown song gets, so putting another
// song first would change that fallback.
TEST(ThemeSongTable, StartsWithTheTutorialAndHasTheSample) {
    const auto& table = Theme::_titlePrefabCharater();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().first, "tutorial");
    EXPECT_EQ(table.front().second, (Theme::CharacterPair{"Character/Hero", "Character/Companion"}));
    for (const auto& [song, pair] : table) {
        EXPECT_EQ(pair.first, Theme::kHeroPath) << song;
        // rfind with start position 0 can match at index 0 alone, which makes this a prefix test:
        // 0 when the path begins with "Character/", npos otherwise.
        EXPECT_EQ(pair.second.rfind("Character/", 0), 0u) << song;
    }
    EXPECT_EQ(Theme::PairForSong("Sample").second, "Character/ParentsPair");
}

// ---- by creative choice ----

struct ModelCase {
    const char* name;
    // The last part of a template path: "Crooner" is looked up as "Character/Crooner". The same
    // holds for player2.
    const char* player1;
    const char* player2;
    Vector3 player1At;
    Vector3 player2At;
    bool girl;
};

class ThemeByModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ThemeByModel, BuildsTheChoiceAndReplacesOnlyTheStage) {
    const ModelCase& c = GetParam();
    StageRig rig;
    const ThemeModel model(CharacterModel("", "Character", c.player1), CharacterModel("", "Character", c.player2),
                           StageModel("Night Forest", "Stage", "Forest"));
    rig.theme->InitTheme(model);

    const ThemeInfo& info = rig.info();
    ExpectAt(info.player1, c.player1At, {0.0f, 180.0f, 0.0f});
    ExpectAt(info.player2, c.player2At, {0.0f, 0.0f, 0.0f});
    EXPECT_EQ(info.girl != nullptr, c.girl);
    EXPECT_EQ(rig.log.Contains(LogLevel::Log, "[Theme] | InitTheme | SetDJ: Character/Companion"), c.girl);

    // The scene's stage gives way to the chosen one; camera and stage scale stay as the scene set them.
    EXPECT_TRUE(rig.stage->IsDestroyRequested());
    ASSERT_NE(info.stage, nullptr);
    EXPECT_EQ(info.stage->Name(), "Forest");
    EXPECT_EQ(info.stage->Parent(), &rig.theme->GetSceneObject());
    EXPECT_FLOAT_EQ(info.stage->GetTransform().localScale.x, 1.0f);
    const Vector3 camera = rig.camera->GetTransform().Position();
    // Still the x the rig gave the camera. The song path would have moved it to 0 or -1, so this
    // tells the two ways of dressing the stage apart.
    EXPECT_FLOAT_EQ(camera.x, 0.3f);
    EXPECT_FLOAT_EQ(rig.cameraController->tarOrthoSize(), CameraController::kDefaultOrthoSize);
    EXPECT_EQ(rig.match.theme->info, &rig.theme->themeInfo());
    EXPECT_EQ(rig.log.Count(LogLevel::Error) + rig.log.Count(LogLevel::Warning), 0);
}

// Side and distance are corrected on x alone: the companion keeps her y 0.4 and z 1 whether she
// ends at +4 or at -4. Where she sings on either side, no second companion is expected.
INSTANTIATE_TEST_SUITE_P(
    Choices, ThemeByModel,
    ::testing::Values(
        // The crooner is drawn at x -4, the knight at x +4: each still stands on its own side.
        ModelCase{"SidesWhateverTheTemplatesX", "Crooner", "Knight", {4.0f, -1.5f, 0.0f}, {-4.0f, -1.5f, 0.0f}, true},
        // A singer stands at least Theme::kSingerMinX from the centre: the companion (drawn for
        // the middle) and the witch (drawn at -3.8) move out to it.
        ModelCase{"CompanionAsPlayer1", "Companion", "Witch", {4.0f, 0.4f, 1.0f}, {-4.0f, -1.4f, 0.0f}, false},
        ModelCase{"CompanionAsPlayer2", "Hero", "Companion", {4.0f, -2.0f, 0.0f}, {-4.0f, 0.4f, 1.0f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The chosen stage stands where the scene's stage stood and as large: a fresh template at scale 1
// would leave the edges of the view bare where the scene had framed its stage larger.
TEST(ThemeByModelFraming, TheChosenStageTakesThePlaceAndScaleOfTheScenesStage) {
    StageRig rig;
    rig.stage->GetTransform().localPosition = Vector3{0.5f, -1.0f, 2.0f};
    // Position and scale are set before InitTheme because the new stage takes them over during
    // that call. Values other than the defaults keep a freshly made template from passing by
    // chance.
    rig.stage->GetTransform().localScale = Vector3{Theme::kStageScale, Theme::kStageScale, 1.0f};
    rig.theme->InitTheme(ThemeModel(CharacterModel("", "Character", "Hero"), CharacterModel("", "Character", "Witch"),
                                    StageModel("Night Forest", "Stage", "Forest")));
    const SceneObject* stage = rig.info().stage;
    ASSERT_NE(stage, nullptr);
    // Without this the checks below would also pass on the scene's own stage, which already has
    // that place and scale.
    ASSERT_NE(stage, rig.stage);
    EXPECT_FLOAT_EQ(stage->GetTransform().localScale.x, Theme::kStageScale);
    EXPECT_FLOAT_EQ(stage->GetTransform().localScale.y, Theme::kStageScale);
    EXPECT_FLOAT_EQ(stage->GetTransform().localPosition.x, 0.5f);
    EXPECT_FLOAT_EQ(stage->GetTransform().localPosition.z, 2.0f);
}

// ---- bad content ----

TEST(ThemeFailures, MissingTemplatesFallBackAndAMissingStageKeepsTheScenes) {
    // Two ways to fail are covered: "Prop" is made but carries no CharController, while "Nobody"
    // yields no object at all. Both end in the default singers, hero against companion, and each
    // logs its own error.
    StageRig rig;
    const ThemeModel model(CharacterModel("", "Character", "Prop"), CharacterModel("", "Character", "Nobody"),
                           StageModel("Nowhere", "Stage", "Nowhere"));
    rig.theme->InitTheme(model);

    EXPECT_TRUE(rig.log.Contains(LogLevel::Error, "[Theme] | InitTheme | SetPlayer1: 'Character/Prop' has no CharController"));
    EXPECT_TRUE(rig.log.Contains(LogLevel::Error, "[Theme] | InitTheme | SetPlayer2: no character made from 'Character/Nobody'"));
    EXPECT_TRUE(rig.log.ContainsSubstring(LogLevel::Error, "stage 'Stage/Nowhere' could not be made"));
    const ThemeInfo& info = rig.info();
    ASSERT_NE(info.player1, nullptr);
    EXPECT_EQ(info.player1->type, CharacterType::Hero);
    ASSERT_NE(info.player2, nullptr);
    EXPECT_EQ(info.player2->type, CharacterType::Companion);
    // The fallback opponent is the companion herself, so none stands by; the choice follows the
    // singers really made and not the ones asked for.
    EXPECT_EQ(info.girl, nullptr);
    EXPECT_EQ(info.stage, rig.stage);
    EXPECT_FALSE(rig.stage->IsDestroyRequested());
    // The prop made for player 1 does not stay on the stage.
    rig.engine.StepFrame();
    EXPECT_EQ(rig.theme->GetSceneObject().FindChild("Prop"), nullptr);
    EXPECT_EQ(rig.match.theme->info, &rig.theme->themeInfo());
}

// The info is published even when no singer could be made, so whoever reads it through the asset
// must expect null players.
TEST(ThemeFailures, WithoutTemplatesNothingIsMadeAndNothingCrashes) {
    StageRig rig;
    rig.theme->_templates = nullptr;
    rig.theme->InitTheme("Sample");
    EXPECT_EQ(rig.info().player1, nullptr);
    EXPECT_EQ(rig.info().player2, nullptr);
    EXPECT_EQ(rig.info().girl, nullptr);
    EXPECT_GT(rig.log.Count(LogLevel::Error), 0);
    EXPECT_EQ(rig.match.theme->info, &rig.theme->themeInfo());
}

// ---- publishing ----

TEST(ThemePublishing, AFailingListenerIsReportedAndTheOthersStillHear) {
    StageRig rig;
    int heard = 0;
    // Added first on purpose: the counting listener comes after the throwing one, so a count of 1
    // shows that the exception did not cut the round short.
    rig.match.theme->OnChangeTheme.Add(
        Delegate<void()>::FromCallable(&heard, &heard, [] { throw std::runtime_error("listener broke"); }));
    rig.match.theme->OnChangeTheme.Add(Delegate<void()>::FromCallable(&heard, nullptr, [&] { ++heard; }));
    rig.theme->InitTheme("tutorial");
    EXPECT_TRUE(rig.log.Contains(LogLevel::Warning, "listener broke"));
    EXPECT_EQ(heard, 1);
    EXPECT_NE(rig.info().player2, nullptr);

    // The Theme withdraws its stage and the listeners when it goes.
    rig.engine.GetSceneManager().DestroyImmediate(rig.theme->GetSceneObject());
    EXPECT_EQ(rig.match.theme->info, nullptr);
    EXPECT_TRUE(rig.match.theme->OnChangeTheme.Empty());
}

TEST(ThemePublishing, HealthBarGetsTheSingersIconsOnceTheirSpritesAreLoaded) {
    StageRig rig;
    // Just one sprite per singer is put in the store, Fun for the hero and Sad for the pair, so
    // that both outcomes show: a loaded icon is handed over, an absent one leaves its image empty.
    const Sprite& heroFun = rig.store.GetOrCreate<Sprite>("Icon/Hero/Fun", "Icon/Hero/Fun", "Icons/Hero", Rect{0, 0, 150, 150});
    const Sprite& pairSad = rig.store.GetOrCreate<Sprite>("Icon/ParentsPair/Sad", "Icon/ParentsPair/Sad",
                                                        "Icons/ParentsPair", Rect{0, 0, 150, 150});
    rig.theme->InitTheme("Sample");

    SceneObject& bar = rig.engine.GetSceneManager().CreateObject("HealthBar");
    auto& health = bar.AddComponent<HealthUpdate>();
    Image* icons[4];
    // The loop variable is a reference to the pointer; a plain copy would leave the array unset.
    for (Image*& icon : icons) icon = &bar.CreateChild("Icon").AddComponent<Image>();
    health._iconPlayer1Fun = icons[0];
    health._iconPlayer1Sad = icons[1];
    health._iconPlayer2Fun = icons[2];
    health._iconPlayer2Sad = icons[3];
    // Called after InitTheme because the icons depend on who sings: with "Sample" the second pair
    // of images belongs to ParentsPair.
    rig.theme->GiveHealthIcons(health);
    // Sprites are compared by address, so the image must show the store's own object. The crossed
    // pattern (set, null, null, set) would also expose swapped players or swapped moods.
    EXPECT_EQ(icons[0]->sprite, &heroFun);
    EXPECT_EQ(icons[1]->sprite, nullptr);
    EXPECT_EQ(icons[2]->sprite, nullptr);
    EXPECT_EQ(icons[3]->sprite, &pairSad);
}

}  // namespace
}  // namespace bopper::stage_test
