// The free-play panel as a player meets it on the headless platform: opened from the entry
// screen's Free play button and closed by its Close button, Escape or B; each entry's title, icon
// and saved score in catalogue order; the titles' endless shake while shown; keys moving through
// a list longer than its view, which follows the focus; a missing catalogue; an icon too large for
// its place; and the layout drawn at two screen shapes.
#include "EntryGame.h"
#include "MenuScreenCheck.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "menus/FreePlayMenu.h"
#include "menus/FreePlayModeData.h"
#include "menus/FreePlaySongElement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace bopper {
namespace {

using ::testing::ElementsAre;

struct FreePlayPanelTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"free-play"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    std::unique_ptr<EntryGame> game;

    void Start(const std::vector<std::string>& roots = {}, bool builtIn = true) {
        game = std::make_unique<EntryGame>(std::string(), roots, builtIn);
        game->Launch();
    }
    void Open() { game->Click("Entry/FreePlay"); }
    FreePlayMenu& Menu() { return *game->Find("Entry/FreePlayPanel").GetComponent<FreePlayMenu>(); }
    bool IsOpen() { return game->Shown("Entry/FreePlayPanel"); }
    std::string Focused() { return game->Focused("Entry/FreePlayPanel"); }
};

TEST_F(FreePlayPanelTest, EachEntryShowsItsTitleIconAndSavedScoreInCatalogueOrder) {
    GlobalData progress;
    Start();
    ASSERT_TRUE(progress.SongRecordBest("Moonlit", SongSelectionMode::normal, 640));
    ASSERT_TRUE(progress.SongRecordBest("Moonlit", SongSelectionMode::hard, 910));
    // A replaced stored score is no saved best: it is not shown.
    settings->SetInt("Smoothtalk_easy", 5000);
    Open();
    const FreePlayModeData catalogue = FreePlayModeData::Load(game->resources);
    const auto& elements = Menu().elements();
    ASSERT_EQ(elements.size(), catalogue.dataList().size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const FreePlaySongModel& model = catalogue.dataList()[i];
        SCOPED_TRACE(model.id());
        const FreePlaySongElement& element = *elements[i];
        EXPECT_EQ(element.model().id(), model.id());
        EXPECT_EQ(element.title->text, model.title());
        ASSERT_NE(element.charIcon->sprite, nullptr);
        EXPECT_EQ(element.charIcon->sprite, SpriteAtlas::Find(game->store, model.charIcon()));
        EXPECT_TRUE(element.charIcon->IsVisible());
        const std::string expected = model.id() == "Moonlit" ? "910" : "0";
        EXPECT_EQ(element.personalScore->text, expected);
        EXPECT_NE(element.button, nullptr);
    }
    // The icons are the pictures' own size, made smaller where that does not fit the entry.
    const Image& icon = *elements[0]->charIcon;
    const Vector2 native = icon.sprite->PixelRect().Size();
    const Vector2 shown = icon.GetSceneObject().GetComponent<RectTransform>()->sizeDelta;
    EXPECT_FLOAT_EQ(shown.x / shown.y, native.x / native.y);
    EXPECT_LE(shown.x, elements[0]->iconMaxSize.x);
    EXPECT_LE(shown.y, elements[0]->iconMaxSize.y);
}

TEST_F(FreePlayPanelTest, TheButtonOpensThePanelAndCloseEscapeOrBCloseIt) {
    Start();
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(game->TextOf("Entry/FreePlay"), "Free play");
    EXPECT_EQ(game->TextOf("Entry/SongSelection"), "Song selection");
    Open();
    EXPECT_TRUE(IsOpen());
    // The dim takes the clicks meant for the entry screen below.
    game->Click("Entry/StoryMode");
    EXPECT_EQ(game->Entry().currentScreenType(), ScreenType::Entry);
    game->Click("Entry/FreePlayPanel/Card/Close");
    EXPECT_FALSE(IsOpen());

    Open();
    game->Press(Key::Escape);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(game->Entry().currentScreenType(), ScreenType::Entry);
    Open();
    game->Press(ControllerButton::B);
    EXPECT_FALSE(IsOpen());
    // The entry screen has its keys back.
    EXPECT_EQ(game->Focused("Entry"), "TapToPlay");
    game->Press(Key::Down);
    EXPECT_EQ(game->Focused("Entry"), "StoryMode");
    EXPECT_TRUE(game->matchLoads.empty());
}

TEST_F(FreePlayPanelTest, TitlesShakeWhileShownAndRestWhenHidden) {
    Start();
    Open();
    const FreePlaySongElement& element = *Menu().elements()[0];
    Transform& title = element.title->GetTransform();
    TweenManager& tweens = game->engine.GetTweens();
    bool moved = false;
    for (int i = 0; i < 40; ++i) {
        game->Frames(1);
        moved = moved || title.localScale.x != 1.0f;
    }
    EXPECT_TRUE(moved);
    // Endless: still shaking long after one shake's half second.
    game->Frames(120);
    EXPECT_GT(tweens.ActiveCount(), Menu().elements().size() - 1);
    game->Click("Entry/FreePlayPanel/Card/Close");
    EXPECT_EQ(title.localScale.x, 1.0f);
    EXPECT_EQ(title.localScale.y, 1.0f);
    const std::size_t left = tweens.ActiveCount();
    game->Frames(2);
    EXPECT_EQ(title.localScale.x, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), left);
    // Open again: they shake again.
    Open();
    moved = false;
    for (int i = 0; i < 40; ++i) {
        game->Frames(1);
        moved = moved || title.localScale.x != 1.0f;
    }
    EXPECT_TRUE(moved);
}

TEST_F(FreePlayPanelTest, KeysMoveThroughTheListAndTheViewFollowsTheFocus) {
    Start();
    Open();
    ScrollRect& scroll = *Menu().scrollRect;
    ASSERT_TRUE(scroll.CanScroll()) << "the built-in list is longer than its view";
    EXPECT_EQ(Focused(), "Entry0");
    EXPECT_FLOAT_EQ(scroll.ContentOffset(), 0.0f);
    const Rect view = menu_check::RectOf(scroll.GetSceneObject());
    const std::size_t count = Menu().elements().size();
    for (std::size_t i = 1; i < count; ++i) {
        game->Press(Key::Down);
        ASSERT_EQ(Focused(), "Entry" + std::to_string(i));
        EXPECT_TRUE(menu_check::Inside(menu_check::RectOf(Menu().elements()[i]->GetSceneObject()), view)) << i;
    }
    EXPECT_FLOAT_EQ(scroll.ContentOffset(), scroll.ScrollRange());
    game->Press(Key::Down);
    EXPECT_EQ(Focused(), "Close");
    // Back up to the top with the controller.
    for (std::size_t i = 0; i < count; ++i) game->Press(ControllerButton::DPadUp);
    EXPECT_EQ(Focused(), "Entry0");
    EXPECT_FLOAT_EQ(scroll.ContentOffset(), 0.0f);

    // The wheel scrolls the focused entry out of view: its ring goes with it, and comes back with it.
    const Image& ring = *game->Find("Entry/FreePlayPanel/Card/Focus").GetComponent<Image>();
    EXPECT_TRUE(ring.IsVisible());
    scroll.Scroll(-10.0f);
    game->Frames(1);
    EXPECT_GT(scroll.ContentOffset(), 0.0f);
    EXPECT_FALSE(ring.IsVisible());
    scroll.Scroll(10.0f);
    game->Frames(1);
    EXPECT_TRUE(ring.IsVisible());
    // Enter on an entry starts nothing: free play has no play of its own.
    game->Press(Key::Enter);
    EXPECT_TRUE(game->matchLoads.empty());
    EXPECT_TRUE(IsOpen());
}

TEST_F(FreePlayPanelTest, WithoutTheCatalogueTheListIsEmptyWithoutAMessage) {
    TemporaryFolder content{"free-play-content"};
    const std::filesystem::path assets(BOPPER_ASSETS);
    std::filesystem::create_directories(content.Path() / "configs");
    for (const char* file : {"SongSelectionModeData.json", "StoryModeData.json", "configs/firebaseconfig.json"})
        std::filesystem::copy_file(assets / file, content.Path() / file);
    Start({content.Path().string()}, false);
    log.Clear();
    Open();
    EXPECT_TRUE(Menu().elements().empty());
    EXPECT_TRUE(Menu().data().dataList().empty());
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(Focused(), "Close");
    game->Press(Key::Enter);
    EXPECT_FALSE(IsOpen());
}

// An icon larger than its place keeps its shape at the largest size that fits; a small one keeps
// its own size.
TEST(FreePlaySongElementIcon, ATooLargePictureIsShownSmallerKeepingItsShape) {
    Engine engine;
    AssetStore store;
    store.GetOrCreate<Sprite>("Wide", "Wide", "Art/Wide", Rect{0.0f, 0.0f, 300.0f, 150.0f});
    store.GetOrCreate<Sprite>("Small", "Small", "Art/Small", Rect{0.0f, 0.0f, 64.0f, 40.0f});
    SceneObject& entry = engine.GetSceneManager().CreateObject("Entry");
    entry.AddComponent<RectTransform>();
    auto& element = entry.AddComponent<FreePlaySongElement>();
    SceneObject& icon = entry.CreateChild("Icon");
    icon.AddComponent<RectTransform>();
    element.charIcon = &icon.AddComponent<Image>();
    element.store = &store;
    element.iconMaxSize = {110.0f, 110.0f};
    struct Case {
        const char* sprite;
        Vector2 size;
    };
    for (const Case& c : {Case{"Wide", {110.0f, 55.0f}}, Case{"Small", {64.0f, 40.0f}}}) {
        element.InjectData(FreePlaySongModel("id", "Title", c.sprite));
        const Vector2 size = icon.GetComponent<RectTransform>()->sizeDelta;
        EXPECT_FLOAT_EQ(size.x, c.size.x) << c.sprite;
        EXPECT_FLOAT_EQ(size.y, c.size.y) << c.sprite;
    }
}

TEST_F(FreePlayPanelTest, ThePanelFitsTheSafeAreaAndDrawsTheFocus) {
    struct ResetSafeArea {
        ~ResetSafeArea() { SafeArea::ResetScreenSafeArea(); }
    } reset;
    Start();
    Open();
    for (const menu_check::Shape& shape : menu_check::Shapes()) {
        SCOPED_TRACE(shape.name);
        OffscreenTarget target{shape.width, shape.height};
        ASSERT_TRUE(target.IsValid());
        SdlRenderBackend backend{target.Renderer(), game->resources};
        auto* canvas = game->engine.GetSceneManager().Find("Canvas")->GetComponent<Canvas>();
        canvas->screenSize = {static_cast<float>(shape.width), static_cast<float>(shape.height)};
        SafeArea::SetScreenSafeArea(shape.safe, canvas->screenSize);
        game->Frames(2);
        SceneObject& panel = game->Find("Entry/FreePlayPanel");
        SceneObject& safeObject = *game->engine.GetSceneManager().Find("Canvas")->FindChild("SafeArea");
        const Rect safe = menu_check::RectOf(safeObject);
        // Inside the safe area: the card, its title and list, the close button and the entries
        // that show through the list.
        for (const char* path : {"Card", "Card/Title", "Card/List", "Card/Close"})
            EXPECT_TRUE(menu_check::Inside(menu_check::RectOf(*panel.FindChild(path)), safe)) << path;
        const Rect view = menu_check::RectOf(*panel.FindChild("Card/List"));
        const Rect close = menu_check::RectOf(*panel.FindChild("Card/Close"));
        const auto& elements = Menu().elements();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Rect r = menu_check::RectOf(elements[i]->GetSceneObject());
            // What shows of it through the list (the rest is clipped away, and cannot be clicked).
            const float bottom = std::max(r.y, view.y), top = std::min(r.y + r.height, view.y + view.height);
            if (top > bottom) {
                EXPECT_FALSE(menu_check::Overlap(Rect{r.x, bottom, r.width, top - bottom}, close)) << i;
            }
            if (i + 1 < elements.size()) {
                EXPECT_FALSE(menu_check::Overlap(r, menu_check::RectOf(elements[i + 1]->GetSceneObject()))) << i;
            }
            // Each entry's own pieces stay on it.
            for (const char* part : {"Icon", "Title", "Score"})
                EXPECT_TRUE(menu_check::Inside(menu_check::RectOf(*elements[i]->GetSceneObject().FindChild(part)), r))
                    << i << " " << part;
        }
        EXPECT_TRUE(menu_check::Inside(menu_check::RectOf(elements[0]->GetSceneObject()), view));

        const Image& ring = *panel.FindChild("Card/Focus")->GetComponent<Image>();
        auto& focus = *panel.GetComponent<FocusScope>();
        // The first row's frame shows on all four sides: the list's face does not hide its bottom.
        ASSERT_TRUE(focus.Focus(*elements[0]->button));
        game->Frames(1);
        ASSERT_TRUE(menu_check::RingAround(game->engine, target, backend, elements[0]->GetSceneObject(), ring));
        {
            RenderList drawn;
            drawn.Build(game->engine, target.Width(), target.Height());
            const DrawCommand* face = drawn.Find(*elements[0]->GetSceneObject().GetComponent<Image>());
            ASSERT_NE(face, nullptr);
            const Rect b = face->Bounds();
            const auto gold = [&](float x, float y) {
                const auto p = target.PixelAt(static_cast<int>(x), static_cast<int>(y));
                return std::abs(p.r - 255) < 14 && std::abs(p.g - 209) < 16 && std::abs(p.b - 59) < 16;
            };
            EXPECT_TRUE(gold(b.Center().x, b.y - 2.0f)) << "edge above";
            EXPECT_TRUE(gold(b.Center().x, b.y + b.height + 2.0f)) << "edge below";
        }
        ASSERT_TRUE(focus.Focus(*elements[1]->button));
        game->Frames(1);
        EXPECT_TRUE(menu_check::RingAround(game->engine, target, backend, elements[1]->GetSceneObject(), ring));
        EXPECT_FALSE(menu_check::RingAround(game->engine, target, backend, elements[0]->GetSceneObject(), ring));
        ASSERT_TRUE(focus.Focus(*game->Find("Entry/FreePlayPanel/Card/Close").GetComponent<Button>()));
        game->Frames(1);
        EXPECT_TRUE(menu_check::RingAround(game->engine, target, backend, *panel.FindChild("Card/Close"), ring));
    }
}

}  // namespace
}  // namespace bopper
