// The creative screen as a player meets it on the headless platform: each selector's start and
// wrapping both ways, the choice played as a creative session in the "Creative" scene (locked
// songs too) and the way back to the creative screen, a song that cannot be played refused with
// its reason, missing catalogues, keys and controller, the layout drawn at two screen shapes, and
// a whole creative match built from the choice: the chosen singers and stage.
#include "EntryGame.h"
#include "MatchWorld.h"
#include "MenuScreenCheck.h"

#include "engine/log/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SafeArea.h"
#include "match/GameController.h"
#include "menus/CreativeMenu.h"
#include "menus/CreativeSelectionPlayer.h"
#include "menus/CreativeSelectionSong.h"
#include "menus/CreativeSelectionSongMode.h"
#include "menus/CreativeSelectionStage.h"
#include "scenes/GamePlayScene.h"
#include "stage/CharController.h"
#include "stage/CharacterData.h"
#include "stage/StageData.h"
#include "stage/Theme.h"
#include "stage/ThemeInfoAsset.h"
#include "stage/ThemeModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace bopper {
namespace {

using ::testing::ElementsAre;

// Drives the creative menu through a whole headless run: a test starts the game, clicks from the
// entry screen into the creative one, pages the selectors and reads their labels. Play turns the
// choice into session data and a scene load, which EntryGame records in matchLoads instead of
// running a match. Launching again loads the menus anew, which shows what outlives a match. Start,
// or an EntryGame built by hand and launched, must come before the lookups, since they dereference
// the game. The last test leaves this fixture aside and plays the choice in the real match scene.
struct CreativeScreenTest : ::testing::Test {
    LogCapture log;
    // Member order matters from here on: the settings are opened in this folder, the scope binds
    // them, and EntryGame writes stored settings in its constructor. Destruction runs backwards,
    // so the game goes first and the folder outlives the settings opened in it.
    TemporaryFolder folder{"creative-screen"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    std::unique_ptr<EntryGame> game;

    // The roots are added ahead of the built-in assets, and builtIn set to false leaves the
    // built-in root out. The test stands on the creative screen when this returns.
    void Start(const std::vector<std::string>& roots = {}, bool builtIn = true) {
        game = std::make_unique<EntryGame>(std::string(), roots, builtIn);
        game->Launch();
        game->Click("Entry/CreativeMode");
    }
    // Looked up at every call rather than kept, because a further Launch loads the entry scene
    // again and brings a new menu object.
    CreativeMenu& Menu() { return *game->Find("Creative").GetComponent<CreativeMenu>(); }
    // Gives "<no text>" for an object without a text component, so a check against an empty label
    // still tells the two apart. Inside the fixture this name hides the Text component type.
    std::string Text(const std::string& path) { return game->TextOf("Creative/" + path); }
    void Click(const std::string& path) { game->Click("Creative/" + path); }
    // The count is relative to where the selector stands. From the first entry, n clicks on Next
    // land on index n, as long as the list is longer than n.
    void ClickTimes(const std::string& path, int times) {
        for (int i = 0; i < times; ++i) Click(path);
    }
    // Reads the catalogue through the game's own resources and store, so expectations follow its
    // content. The result is dereferenced unchecked, so this is for runs where the catalogue is
    // present.
    const std::vector<CharacterModel>& Characters() {
        return CharacterData::Load(game->resources, game->store)->characterModels();
    }
    const std::vector<StageModel>& Stages() { return StageData::Load(game->resources, game->store)->stageModels(); }
};

TEST_F(CreativeScreenTest, EverySelectorStartsAtItsFirstEntryTheDifficultyAtNormal) {
    Start();
    EXPECT_EQ(Text("Player1/Name"), "Hero");
    EXPECT_EQ(Text("Player2/Name"), "Hero");
    const Image& avatar = *game->Find("Creative/Player1/Avatar").GetComponent<Image>();
    // Checked first because two null sprites would compare equal on the next line and hide a
    // missing picture.
    ASSERT_NE(avatar.sprite, nullptr);
    // Compares pointers, not pictures, so the lookup has to go through the same store the game was
    // given.
    EXPECT_EQ(avatar.sprite, SpriteAtlas::Find(game->store, "Icon/Hero/Fun"));
    EXPECT_EQ(Text("Stage/Text"), "Main Street");
    EXPECT_EQ(Text("Song/Text"), game->Data().SongSelectionDataList().front().title());
    EXPECT_EQ(Text("SongMode/Text"), "NORMAL");
    // The caption and the value behind it are checked separately: play uses the value, and the
    // caption is just what the player reads.
    EXPECT_EQ(Menu()._creativeSelectionSongMode->curSongSelectionMode(), SongSelectionMode::normal);
    // The capture began before the game was built, so errors logged during set-up and launch count
    // as well.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(CreativeScreenTest, EachSelectorWrapsBothWays) {
    Start();
    // Previous on the first character shows the last one; next from there the first again.
    const CharacterModel& last = Characters().back();
    Click("Player1/Prev");
    EXPECT_EQ(Menu()._creativeSelectionPlayer1->curCharacterModel()->prefabName(), last.prefabName());
    // The expected name comes from the selector's own helper, so this proves that the label
    // follows the model. The literal "Parents Pair" below is what pins the wording.
    EXPECT_EQ(Text("Player1/Name"), CreativeSelectionPlayer::DisplayName(last));
    Click("Player1/Next");
    EXPECT_EQ(Menu()._creativeSelectionPlayer1->curIndex(), 0);
    // The other side pages on its own; a name of two words shows them apart.
    ClickTimes("Player2/Next", 4);
    EXPECT_EQ(Text("Player2/Name"), "Parents Pair");
    EXPECT_EQ(Menu()._creativeSelectionPlayer1->curIndex(), 0);

    // Next on the last stage shows the first.
    const int stages = static_cast<int>(Stages().size());
    // One click fewer than there are stages stops on the last one: with 5 stages, 4 clicks go from
    // index 0 to index 4.
    ClickTimes("Stage/Next", stages - 1);
    EXPECT_EQ(Text("Stage/Text"), Stages().back().stageName());
    Click("Stage/Next");
    EXPECT_EQ(Text("Stage/Text"), Stages().front().stageName());
    // Now the opposite wrap, from the first stage straight to the last.
    Click("Stage/Prev");
    EXPECT_EQ(Text("Stage/Text"), Stages().back().stageName());

    const auto& songs = game->Data().SongSelectionDataList();
    Click("Song/Prev");
    EXPECT_EQ(Text("Song/Text"), songs.back().title());
    Click("Song/Next");
    EXPECT_EQ(Text("Song/Text"), songs.front().title());

    // The difficulty: previous from easy gives hard, next from hard easy.
    Click("SongMode/Prev");
    // The run starts at normal, so the three clicks go normal, easy, hard and back to easy,
    // crossing the end of the list once in each direction.
    EXPECT_EQ(Text("SongMode/Text"), "EASY");
    Click("SongMode/Prev");
    EXPECT_EQ(Text("SongMode/Text"), "HARD");
    Click("SongMode/Next");
    EXPECT_EQ(Text("SongMode/Text"), "EASY");
}

TEST_F(CreativeScreenTest, PlayStartsACreativeSessionOfTheChoiceAndComesBackToTheCreativeScreen) {
    Start();
    const auto& songs = game->Data().SongSelectionDataList();
    // Stops the test here, because indexing the fourth entry of a shorter list would be undefined
    // behaviour.
    ASSERT_GT(songs.size(), 3u);
    // The fourth song is locked (Encore): creative mode plays it all the same.
    const SongSelectionModel& song = songs[3];
    // A precondition on the content: if the fourth song were unlocked, the rest would say nothing
    // about locked songs.
    ASSERT_FALSE(song.isUnlocked());
    // The counts below are indices from the first entry, or steps from normal for the difficulty.
    // Reordering the catalogues means changing them together with the expected paths further down.
    ClickTimes("Song/Next", 3);
    ClickTimes("SongMode/Next", 1);  // hard
    ClickTimes("Player1/Next", 2);   // the crooner
    ClickTimes("Player2/Next", 9);   // the witch
    ClickTimes("Stage/Next", 2);     // the forest
    Click("Play");
    game->Frames(1);

    EXPECT_THAT(game->matchLoads, ElementsAre("Creative"));
    const SessionData& session = game->Session();
    EXPECT_EQ(session.Mode, ScreenType::Creative);
    // The session's title is the song's id here, not the title on the screen. The difficulty is
    // joined to the id in CurrentSong, while RemainingSongs keeps the bare id.
    EXPECT_EQ(session.Title, song.id());
    EXPECT_EQ(session.CurrentSong(), song.id() + "_hard");
    EXPECT_THAT(session.RemainingSongs, ElementsAre(song.id()));
    ASSERT_NE(session.themeModel(), nullptr);
    EXPECT_EQ(session.themeModel()->player1CharModel().getPath(), "Character/Crooner");
    EXPECT_EQ(session.themeModel()->player2CharModel().getPath(), "Character/Witch");
    EXPECT_EQ(session.themeModel()->stageModel().getPath(), "Stage/Forest");
    EXPECT_TRUE(log.Contains(LogLevel::Log,
                             "[ThemeModel] | player1CharModel: Character/Crooner | player2CharModel: "
                             "Character/Witch | stageModel: Stage/Forest"));
    EXPECT_FALSE(game->Data().GlobalData().SongIsUnlocked(song.id())) << "playing it in creative unlocks nothing";

    // The match over, the menus come back on the creative screen, showing the same choice.
    game->Launch();
    // The entry scene was loaded anew, so the choice has to outlive the screen objects it was made
    // on.
    EXPECT_EQ(game->Entry().currentScreenType(), ScreenType::Creative);
    EXPECT_TRUE(game->Shown("Creative"));
    EXPECT_EQ(Text("Player1/Name"), "Crooner");
    EXPECT_EQ(Text("Player2/Name"), "Witch");
    EXPECT_EQ(Text("Song/Text"), song.title());
    EXPECT_EQ(Text("SongMode/Text"), "HARD");
}

TEST_F(CreativeScreenTest, ASongThatCannotBePlayedIsRefusedWithItsReason) {
    // Start builds and launches in one go; here the song check has to be put in between the two.
    game = std::make_unique<EntryGame>();
    // Kept as a string and captured by value, because the check stays with the fixture's game,
    // which outlives the locals of this test body.
    const std::string first = game->Data().SongSelectionDataList().front().id();
    game->Data().SetSongCheck(
        [first](const std::string& id) { return id == first ? std::string("its chart is missing") : std::string(); });
    game->Launch();
    game->Click("Entry/CreativeMode");
    // Hidden before the click, so its showing below can be put down to the refusal.
    EXPECT_FALSE(game->Shown("Creative/Message"));
    Click("Play");
    // The frame gives a load that was wrongly asked for the time to be recorded before the list is
    // checked.
    game->Frames(1);
    EXPECT_TRUE(game->matchLoads.empty());
    ASSERT_TRUE(game->Shown("Creative/Message"));
    EXPECT_EQ(Text("Message"),
              game->Data().SongSelectionDataList().front().title() + " cannot be played: its chart is missing");
    // Another song plays; the message goes when the screen is shown again.
    Click("Song/Next");
    Click("Play");
    game->Frames(1);
    // Exactly one load, so the refused click left none behind to run later.
    EXPECT_THAT(game->matchLoads, ElementsAre("Creative"));
    game->Launch();
    EXPECT_FALSE(game->Shown("Creative/Message"));
}

// A content set without one of the two catalogues: that selector logs its line, binds nothing
// and shows nothing; the others work, and play is refused with a message.
TEST_F(CreativeScreenTest, AMissingCatalogueLeavesItsSelectorEmptyAndPlayRefused) {
    // The missing name serves twice: with ".json" added it is the file left out of the copy, and
    // as it stands it is tested to choose the branch of checks.
    struct Case {
        const char* missing;
        const char* line;
        std::vector<std::string> emptyTexts;
    };
    for (const Case& c :
         {Case{"CharacterData",
               "[CreativeSelectionPlayer] | Can't load resources path: CharacterData",
               {"Player1/Name", "Player2/Name"}},
          Case{"StageData", "[CreativeSelectionStage] | Can't load resources path: StageData", {"Stage/Text"}}}) {
        SCOPED_TRACE(c.missing);
        // Without this the second case would also search the lines logged by the first.
        log.Clear();
        TemporaryFolder content{"creative-content"};
        const std::filesystem::path assets(BOPPER_ASSETS);
        // Copying a file does not create its parent folder, so the one for
        // configs/firebaseconfig.json must exist beforehand.
        std::filesystem::create_directories(content.Path() / "configs");
        // Copies the listed files except the one under test. For "StageData" that skips
        // StageData.json and still copies CharacterData.json.
        for (const char* file : {"SongSelectionModeData.json", "StoryModeData.json", "configs/firebaseconfig.json",
                                 "CharacterData.json", "StageData.json"})
            if (std::string(file) != std::string(c.missing) + ".json")
                std::filesystem::copy_file(assets / file, content.Path() / file);
        // Start builds the new game before its assignment drops the old one, so without this reset
        // two games would be alive at once.
        game.reset();
        // With the built-in root left out, the missing file cannot be found there. EntryGame still
        // adds the generated pictures.
        Start({content.Path().string()}, false);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.line));
        for (const std::string& path : c.emptyTexts) EXPECT_EQ(Text(path), "") << path;
        if (std::string(c.missing) == "CharacterData") {
            EXPECT_FALSE(game->Find("Creative/Player1/Avatar").GetComponent<Image>()->IsVisible());
            EXPECT_FALSE(game->Find("Creative/Player1/Next").GetComponent<Button>()->IsClickable());
            // An empty selector gives a null model, which whoever reads the choice has to expect.
            EXPECT_EQ(Menu()._creativeSelectionPlayer1->curCharacterModel(), nullptr);
            EXPECT_EQ(Text("Stage/Text"), "Main Street");
        } else {
            EXPECT_FALSE(game->Find("Creative/Stage/Prev").GetComponent<Button>()->IsClickable());
            EXPECT_EQ(Text("Player1/Name"), "Hero");
        }
        // Play remains clickable with an incomplete choice and answers with the message, unlike
        // the arrows of the empty selector.
        Click("Play");
        game->Frames(1);
        EXPECT_TRUE(game->matchLoads.empty());
        EXPECT_TRUE(game->Shown("Creative/Message"));
    }
}

TEST_F(CreativeScreenTest, KeysAndTheControllerChooseAndPlay) {
    Start();
    EXPECT_EQ(game->Focused("Creative"), "Play");
    // Up from play: the difficulty selector's buttons are the nearest.
    game->Press(Key::Up);
    // Either arrow will do. The selectors use the same two names for their arrows, so the parent's
    // name is checked as well to tell which selector has the focus.
    const std::string onMode = game->Focused("Creative");
    ASSERT_TRUE(onMode == "Prev" || onMode == "Next") << onMode;
    EXPECT_EQ(game->Find("Creative").GetComponent<FocusScope>()->Focused()->GetSceneObject().Parent()->Name(),
              "SongMode");
    game->Press(Key::Enter);
    // Not equal rather than a fixed caption: Prev would give EASY and Next HARD.
    EXPECT_NE(Text("SongMode/Text"), "NORMAL");
    game->Press(ControllerButton::DPadUp);
    EXPECT_EQ(game->Find("Creative").GetComponent<FocusScope>()->Focused()->GetSceneObject().Parent()->Name(), "Song");
    game->Press(ControllerButton::A);
    EXPECT_NE(Text("Song/Text"), game->Data().SongSelectionDataList().front().title());
    // Stops as soon as play has the focus and gives up after four presses, so a broken path fails
    // at the next line instead of looping.
    for (int i = 0; i < 4 && game->Focused("Creative") != "Play"; ++i) game->Press(Key::Down);
    ASSERT_EQ(game->Focused("Creative"), "Play");
    game->Press(ControllerButton::A);
    game->Frames(1);
    EXPECT_THAT(game->matchLoads, ElementsAre("Creative"));
    game->Launch();
    // The session's mode brought the menus back on the creative screen, so one press of the back
    // key leads to the entry screen.
    game->Press(Key::Escape);
    EXPECT_EQ(game->Entry().currentScreenType(), ScreenType::Entry);
}

TEST_F(CreativeScreenTest, TheScreenFitsTheSafeAreaAndDrawsTheFocus) {
    // The screen's safe area is static state. A destructor restores it even when an ASSERT leaves
    // the test early, so that later tests do not inherit the last shape.
    struct ResetSafeArea {
        ~ResetSafeArea() { SafeArea::ResetScreenSafeArea(); }
    } reset;
    Start();
    ASSERT_TRUE(game->Shown("Creative"));
    for (const menu_check::Shape& shape : menu_check::Shapes()) {
        SCOPED_TRACE(shape.name);
        OffscreenTarget target{shape.width, shape.height};
        ASSERT_TRUE(target.IsValid());
        SdlRenderBackend backend{target.Renderer(), game->resources};
        auto* canvas = game->engine.GetSceneManager().Find("Canvas")->GetComponent<Canvas>();
        // The size and the safe rectangle are set as a pair, and the frames stepped next let the
        // layout follow before rectangles are read.
        canvas->screenSize = {static_cast<float>(shape.width), static_cast<float>(shape.height)};
        SafeArea::SetScreenSafeArea(shape.safe, canvas->screenSize);
        game->Frames(2);
        SceneObject& safeObject = *game->engine.GetSceneManager().Find("Canvas")->FindChild("SafeArea");
        menu_check::ExpectLaidOut(safeObject, menu_check::RectOf(safeObject),
                                  {"Creative/Title", "Creative/Player1", "Creative/Player2", "Creative/Player1/Avatar",
                                   "Creative/Player2/Name", "Creative/Stage", "Creative/Song", "Creative/SongMode",
                                   "Creative/Play", "Creative/Back"});
        // The cards do not overlap one another either.
        const std::vector<std::string> cards = {"Player1", "Player2", "Stage", "Song", "SongMode"};
        // The inner loop starts after i, so a pair is compared once: five cards make ten pairs.
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j)
                EXPECT_FALSE(menu_check::Overlap(menu_check::RectOf(game->Find("Creative/" + cards[i])),
                                                 menu_check::RectOf(game->Find("Creative/" + cards[j]))))
                    << cards[i] << " / " << cards[j];

        // Both avatars are drawn, inside their cards.
        {
            RenderList list;
            list.Build(game->engine, target.Width(), target.Height());
            for (const char* side : {"Player1", "Player2"}) {
                const Image& avatar = *game->Find(std::string("Creative/") + side + "/Avatar").GetComponent<Image>();
                const DrawCommand* drawn = list.Find(avatar);
                ASSERT_NE(drawn, nullptr) << side;
                EXPECT_GT(drawn->Bounds().width, 0.0f) << side;
                EXPECT_GT(drawn->Bounds().height, 0.0f) << side;
            }
        }
        // One ring image serves the whole screen and moves with the focus, hence the frame stepped
        // after each change of focus.
        const Image& ring = *game->Find("Creative/Focus").GetComponent<Image>();
        auto& focus = *game->Find("Creative").GetComponent<FocusScope>();
        for (const char* path : {"Creative/Play", "Creative/Player1/Next", "Creative/Stage/Prev"}) {
            ASSERT_TRUE(focus.Focus(*game->Find(path).GetComponent<Button>()));
            game->Frames(1);
            EXPECT_TRUE(menu_check::RingAround(game->engine, target, backend, game->Find(path), ring)) << path;
        }
        // The counter-check: the focus was left on the stage's Prev, so a ring found around play
        // would mean the helper accepts anything.
        EXPECT_FALSE(menu_check::RingAround(game->engine, target, backend, game->Find("Creative/Play"), ring));
    }
}

// The whole road: the creative screen's choice played in the real "Creative" scene, which stands
// the chosen singers on the chosen stage; leaving the match comes back to the creative screen.
TEST(CreativeMatch, TheCreativeSceneStandsTheChosenSingersOnTheChosenStage) {
    test::MatchWorld world({.folder = "creative-match", .generatedContent = true}, {});
    // The same two answers EntryGame stores. They must be written before the entry scene loads, or
    // the tutorial would start or the ads question would cover the menus.
    StoredSettings::SetInt(StoredKeys::isFirstLaunch, 1);
    StoredSettings::SetInt("ads.consent", 0);
    // The entry scene opens on the screen the session's mode names, and the first click below
    // needs the entry screen.
    world.global->SessionData().Mode = ScreenType::Entry;
    RegisterEntryScene(world.engine.GetSceneManager(), {world.resources, world.store});
    RegisterGamePlayScene(world.engine.GetSceneManager(),
                          GamePlayContent{world.store, world.resources, world.charts, world.templates});
    ScreenInput hands{world.platform, world.engine};
    // Searches again at each use, because the scene loads in this test replace the canvas. The
    // return type is spelled out, as a deduced one would be a copy of the object, not a reference.
    auto find = [&](const std::string& path) -> SceneObject& {
        SceneObject* object = world.engine.GetSceneManager().Find("Canvas")->FindChild("SafeArea/" + path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    };
    world.engine.GetSceneManager().LoadScene("Entry");
    for (int i = 0; i < 3; ++i) world.engine.StepFrame();
    hands.Click(find("Entry/CreativeMode"));
    for (int i = 0; i < 2; ++i) hands.Click(find("Creative/Player1/Next"));  // the crooner
    for (int i = 0; i < 9; ++i) hands.Click(find("Creative/Player2/Next"));  // the witch
    for (int i = 0; i < 2; ++i) hands.Click(find("Creative/Stage/Next"));    // the forest
    hands.Click(find("Creative/Song/Next"));
    hands.Click(find("Creative/Play"));
    for (int i = 0; i < 5; ++i) world.engine.StepFrame();

    EXPECT_EQ(world.engine.GetSceneManager().ActiveScene().Name(), "Creative");
    // The pointers are asserted one level at a time, since the next line dereferences what this
    // one has checked.
    ASSERT_NE(world.match.theme, nullptr);
    ASSERT_NE(world.match.theme->info, nullptr);
    const ThemeInfo& info = *world.match.theme->info;
    ASSERT_NE(info.player1, nullptr);
    ASSERT_NE(info.player2, nullptr);
    EXPECT_EQ(info.player1->type, CharacterType::Crooner);
    EXPECT_EQ(info.player2->type, CharacterType::Witch);
    // Player 1 stands on the positive side of x and player 2 on the negative one, the reverse of
    // what their numbers may suggest.
    EXPECT_GT(info.player1->GetTransform().localPosition.x, 0.0f);
    EXPECT_LT(info.player2->GetTransform().localPosition.x, 0.0f);
    ASSERT_NE(info.stage, nullptr);
    EXPECT_EQ(info.stage->Name(), "Forest");
    EXPECT_FLOAT_EQ(info.stage->GetTransform().localScale.x, Theme::kStageScale);
    // Neither singer is the companion: she stands beside the stage.
    ASSERT_NE(info.girl, nullptr);
    EXPECT_EQ(info.girl->type, CharacterType::Companion);

    ASSERT_NE(GameController::Instance, nullptr);
    // Called directly instead of through a click. The session keeps its creative mode, which is
    // what chooses the screen shown afterwards.
    GameController::Instance->OnClickHome();
    for (int i = 0; i < 4; ++i) world.engine.StepFrame();
    EXPECT_EQ(world.engine.GetSceneManager().ActiveScene().Name(), "Entry");
    ASSERT_NE(EntryScene::Instance(), nullptr);
    EXPECT_EQ(EntryScene::Instance()->currentScreenType(), ScreenType::Creative);
    EXPECT_TRUE(find("Creative").IsActiveInHierarchy());
}

}  // namespace
}  // namespace bopper
