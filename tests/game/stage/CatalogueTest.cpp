// The creative-mode catalogues: the shipped ones name templates that exist, a broken one is
// reported and reads as empty, and the models build their paths and log lines as promised.
#include "StageRig.h"

#include "stage/CharacterData.h"
#include "stage/StageData.h"
#include "stage/ThemeModel.h"

#include <gtest/gtest.h>

namespace bopper::stage_test {
namespace {

// Goes through both shipped catalogues and instantiates each entry, so an entry whose path has no
// template fails here, with that path in the message.
TEST(Catalogue, ShippedCharactersAndStagesAllMakeTheirTemplates) {
    StageRig rig;
    CharacterData* characters = CharacterData::Load(rig.resources, rig.store);
    StageData* stages = StageData::Load(rig.resources, rig.store);
    ASSERT_NE(characters, nullptr);
    ASSERT_NE(stages, nullptr);
    // Characters must match the number of types exactly, while stages only have a lower bound and
    // can grow without touching this test.
    EXPECT_EQ(characters->characterModels().size(), static_cast<std::size_t>(kCharacterTypeCount));
    EXPECT_GE(stages->stageModels().size(), 4u);
    EXPECT_EQ(CharacterData::Load(rig.resources, rig.store), characters) << "one catalogue asset per store";

    SceneManager& scenes = rig.engine.GetSceneManager();
    for (const CharacterModel& model : characters->characterModels()) {
        EXPECT_FALSE(model.avatar().empty()) << model.getPath();
        SceneObject* object = rig.templates.Instantiate(model.getPath(), scenes, nullptr, rig.store);
        ASSERT_NE(object, nullptr) << model.getPath();
        // A template that loads but carries no CharController could not be played as a character.
        EXPECT_NE(object->GetComponent<CharController>(), nullptr) << model.getPath();
    }
    for (const StageModel& model : stages->stageModels()) {
        EXPECT_FALSE(model.stageName().empty()) << model.getPath();
        EXPECT_NE(rig.templates.Instantiate(model.getPath(), scenes, nullptr, rig.store), nullptr) << model.getPath();
    }
    // Checked last so that it covers the loading of both documents and all the instantiations.
    EXPECT_EQ(rig.log.Count(LogLevel::Error), 0);
}

// Tells the two failures apart: a document that is broken or absent gives a usable, empty asset,
// while a name held by another asset type gives null. Callers have to be ready for both.
TEST(Catalogue, BrokenOrMissingDocumentGivesAnEmptyCatalogueAndAnError) {
    LogCapture log;
    AssetStore store;
    Resources broken;
    // BOPPER_FIXTURES must expand to a string literal, as it is joined to the path by literal
    // concatenation.
    broken.AddRoot(BOPPER_FIXTURES "/stage/broken");
    CharacterData* characters = CharacterData::Load(broken, store);
    ASSERT_NE(characters, nullptr);
    EXPECT_TRUE(characters->characterModels().empty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "[CharacterData] | FromJson |"));

    StageData* stages = StageData::Load(broken, store);  // no StageData document there
    ASSERT_NE(stages, nullptr);
    EXPECT_TRUE(stages->stageModels().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[StageData] | Load | no catalogue at 'StageData'"));

    // Another kind of asset already under the name: refused, not replaced.
    AssetStore taken;
    // Puts a StageData under the name that CharacterData::Load uses for its own asset.
    taken.GetOrCreate<StageData>("CharacterData");
    EXPECT_EQ(CharacterData::Load(broken, taken), nullptr);
}

// A path is the folder, a slash and the prefab name. The avatar and the stage's display name take
// no part: "Night Forest" with prefab "Forest" logs as Stage/Forest.
TEST(Catalogue, ModelsBuildTheirPathsAndTheThemeModelLogsThem) {
    LogCapture log;
    CharacterModel defaults;
    EXPECT_EQ(defaults.resourceFolder(), "Character");
    EXPECT_EQ(CharacterModel("Avatar/X", "Character", "X").getPath(), "Character/X");
    EXPECT_EQ(StageModel().resourceFolder(), "");

    const ThemeModel model(CharacterModel("a", "Character", "Hero"), CharacterModel("b", "Character", "Witch"),
                           StageModel("Night Forest", "Stage", "Forest"));
    EXPECT_EQ(model.player2CharModel().prefabName(), "Witch");
    model.Log();
    EXPECT_TRUE(log.Contains(LogLevel::Log,
                             "[ThemeModel] | player1CharModel: Character/Hero | player2CharModel: Character/Witch | "
                             "stageModel: Stage/Forest"));
}

}  // namespace
}  // namespace bopper::stage_test
