// The song-selection screen as a player meets it on the headless platform: cards clicked by name,
// locked songs bought with our placeholder rewarded advertisement (watched, closed early, failed),
// the developer switch, the tutorial's card, the difficulty cycle with its scores, songs that
// cannot be played, the list scrolled by wheel, drag, keys and controller with the focus kept in
// view, the background layers following the card in the middle, the scroll position kept across
// loads of the entry scene, and no allocation while scrolling.
#include "scenes/EntrySceneBuilder.h"
#include "ScreenInput.h"
#include "../corelib/AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "menus/DevTool.h"
#include "menus/EntryScene.h"
#include "menus/GlobalDataManager.h"
#include "menus/SongSelectionElement.h"
#include "menus/SongSelectionMenu.h"
#include "menus/SongSelectionMenuMode.h"
#include "menus/StoredKeys.h"
#include "scenes/PlaceholderAd.h"
#include "scenes/PlaceholderAdPresenter.h"
#include "../services/AdRig.h"
#include "scenes/ServicesObject.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bopper {
namespace {

// The headless engine runs at 60 frames per second.
constexpr int kFps = 60;

struct Played {
    std::string scene, title, song;
    SongSelectionMode mode;
    ScreenType from;
    float rate = 1.0f;
};

struct SongSelectionScreenTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"song-selection"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    Resources resources;
    AssetStore store;
    HeadlessPlatform platform;
    // Mutable so that the lookups below can be const.
    mutable Engine engine{platform};
    ScreenInput hands{platform, engine};
    ServicesObject services;
    PlaceholderAdPresenter ads{engine.GetSceneManager(), store};
    std::optional<test::AdRig> rig;
    std::vector<Played> played;

    // `fixture`: a folder of tests/fixtures/menus whose song list and catalogue replace the game's.
    void Use(const char* fixture = nullptr) {
        if (fixture) resources.AddRoot(std::filesystem::path(BOPPER_FIXTURES) / "menus" / fixture);
        resources.AddRoot(BOPPER_ASSETS);
        services = CreateServicesObject(engine.GetSceneManager(), resources);
        // Our network shows its ads as the placeholder advertisement; its videos load at once.
        settings->SetInt("ads.latencyMs", 0);
        rig.emplace(engine, resources, settings.get(), &ads);
        services.ads->Init();
        RegisterEntryScene(engine.GetSceneManager(), {resources, store});
        // The match, stood in for: each load is recorded with the session it found.
        engine.GetSceneManager().RegisterScene("GamePlay", [this](Scene&) {
            const SessionData& s = services.globalData->SessionData();
            played.push_back({"GamePlay", s.Title, s.curSongName(), s.songMode, s.Mode, s.practiceRate});
        });
        settings->SetInt(std::string(StoredKeys::isFirstLaunch), 1);
        settings->SetInt("ads.consent", 0);
    }
    void SetUp() override {
        // Kept for the whole process: each test starts from the top of the list.
        SongSelectionMenu::cacheCurContentPosY = 0.0f;
        SongSelectionMenu::cachePlayedSongId.clear();
    }

    // The entry scene loaded and the song-selection screen opened from its button.
    void Open() {
        engine.GetSceneManager().LoadScene("Entry");
        for (int i = 0; i < 3; ++i) engine.StepFrame();
        Click("SafeArea/Entry/SongSelection");
        engine.StepFrame();
    }
    SceneObject* TryFind(const std::string& path) const {
        SceneObject* canvas = engine.GetSceneManager().Find("Canvas");
        return canvas ? canvas->FindChild(path) : nullptr;
    }
    SceneObject& Find(const std::string& path) const {
        SceneObject* object = TryFind(path);
        if (!object) ADD_FAILURE() << "no " << path;
        return object ? *object : *engine.GetSceneManager().Find("Canvas");
    }
    static std::string CardPath(const std::string& title) {
        return "SafeArea/SongSelectionMode/List/Content/Element | " + title;
    }
    SceneObject& Card(const std::string& title) const { return Find(CardPath(title)); }
    SongSelectionElement& Element(const std::string& title) const {
        return *Card(title).GetComponent<SongSelectionElement>();
    }
    bool Shown(const std::string& path) const {
        const SceneObject* object = TryFind(path);
        return object && object->IsActiveInHierarchy();
    }
    std::string TextOf(const std::string& path) const { return Find(path).GetComponent<Text>()->text; }
    void Click(const std::string& path) {
        SceneObject& object = Find(path);
        ASSERT_TRUE(object.IsActiveInHierarchy()) << path << " is not showing";
        hands.Click(object);
    }
    SongSelectionMenu& Menu() const { return *Find("SafeArea/SongSelectionMode").GetComponent<SongSelectionMenu>(); }
    ScrollRect& Scroll() const { return *Find("SafeArea/SongSelectionMode/List").GetComponent<ScrollRect>(); }
    FocusScope& Focus() const { return *Find("SafeArea/SongSelectionMode").GetComponent<FocusScope>(); }
    // "<card title>/<button>" of the focused element, or its name off the cards.
    std::string Focused() const {
        const Component* c = Focus().Focused();
        if (!c) return "none";
        const SceneObject* o = &c->GetSceneObject();
        for (const SceneObject* up = o; up; up = up->Parent())
            if (const auto* card = up->GetComponent<SongSelectionElement>()) return card->model().title() + "/" + o->Name();
        return o->Name();
    }
    Color Layer(int which) const {
        return Find("Background/SongSelection/Layer" + std::to_string(which)).GetComponent<Image>()->color;
    }
    // The advertisement showing, or null.
    PlaceholderAd* Ad() const { return ads.Showing(); }
    SceneObject* AdPart(const std::string& path) const {
        SceneObject* root = engine.GetSceneManager().Find("PlaceholderAd");
        return root ? root->FindChild(path) : nullptr;
    }
    // A card's whole rectangle lies inside the list's view.
    bool InView(const std::string& title) const {
        const Rect v = Find("SafeArea/SongSelectionMode/List").GetComponent<RectTransform>()->CanvasRect();
        const Rect c = Card(title).GetComponent<RectTransform>()->CanvasRect();
        return c.y >= v.y - 0.5f && c.y + c.height <= v.y + v.height + 0.5f;
    }
    void Wheel(float notches) {
        platform.QueueWheel({960.0f, 540.0f}, {0.0f, notches});
        engine.StepFrame();
    }
    void Seconds(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds * kFps))); }
};

bool Near(Color a, Color b) {
    return std::fabs(a.r - b.r) < 1e-4f && std::fabs(a.g - b.g) < 1e-4f && std::fabs(a.b - b.b) < 1e-4f &&
           std::fabs(a.a - b.a) < 1e-4f;
}

TEST_F(SongSelectionScreenTest, EveryListedSongHasItsCardInListOrder) {
    Use();
    Open();
    const auto& list = services.globalData->SongSelectionDataList();
    ASSERT_EQ(Menu().songSelectionElements.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].id());
        const SongSelectionElement& card = *Menu().songSelectionElements[i];
        EXPECT_EQ(card.GetSceneObject().Name(), "Element | " + list[i].title());
        EXPECT_EQ(TextOf(CardPath(list[i].title()) + "/Title"), list[i].title());
        EXPECT_EQ(TextOf(CardPath(list[i].title()) + "/Week"), list[i].week());
        // Tinted with the song's colour, the card's own alpha kept.
        const Color tint = card._songCard->color;
        EXPECT_TRUE(Near(tint, {list[i].songCardColor().r, list[i].songCardColor().g, list[i].songCardColor().b, 0.92f}));
        EXPECT_EQ(TextOf(CardPath(list[i].title()) + "/SelectMode/Mode"), "EASY");
    }
    EXPECT_EQ(TextOf("SafeArea/SongSelectionMode/Title"), "Song selection");
    EXPECT_FALSE(Shown("SafeArea/SongSelectionMode/Empty"));
    // The difficulty dialog is built, and nothing on the screen opens it.
    EXPECT_FALSE(Shown("SafeArea/SongSelectionMode/ModeDialog"));
}

// The reward comes however long the player takes to close the advertisement: here 20 s, twice
// the service's time limit for an answer.
TEST_F(SongSelectionScreenTest, ALockedSongIsBoughtWithTheAdvertisementAndStaysUnlocked) {
    Use();
    Open();
    EXPECT_TRUE(Shown(CardPath("Encore") + "/PlayAds"));
    EXPECT_FALSE(Shown(CardPath("Encore") + "/Play"));
    Click(CardPath("Encore") + "/SelectMode/Next");
    Click(CardPath("Encore") + "/PlayAds");
    ASSERT_NE(Ad(), nullptr);
    EXPECT_TRUE(played.empty());
    // The advertisement promotes another song, and counts down before it can be closed.
    EXPECT_NE(AdPart("SafeArea/Card/Title")->GetComponent<Text>()->text, "Encore");
    EXPECT_EQ(AdPart("SafeArea/Countdown")->GetComponent<Text>()->text, "Your reward in 5 s");
    EXPECT_FALSE(AdPart("SafeArea/Close")->IsActiveInHierarchy());
    Seconds(PlaceholderAd::kCountdownSeconds - 0.1);
    EXPECT_FALSE(AdPart("SafeArea/Close")->IsActiveInHierarchy());
    Seconds(0.2);
    ASSERT_TRUE(AdPart("SafeArea/Close")->IsActiveInHierarchy());
    // The screen under it takes no wheel and no key meanwhile; Enter would press Close.
    const std::string focused = Focused();
    Wheel(-3.0f);
    hands.Press(Key::Down);
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 0.0f);
    EXPECT_EQ(Focused(), focused);
    ASSERT_NE(Ad()->GetSceneObject().FindChild("SafeArea")->GetComponent<FocusScope>()->Focused(), nullptr);
    EXPECT_EQ(Ad()->GetSceneObject().FindChild("SafeArea")->GetComponent<FocusScope>()->Focused()->GetSceneObject().Name(),
              "Close");
    Seconds(20.0 - PlaceholderAd::kCountdownSeconds);
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(services.globalData->GlobalData().SongIsUnlocked("Encore"));

    hands.Click(*AdPart("SafeArea/Close"));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].title, "Encore");
    EXPECT_EQ(played[0].song, "Encore");
    EXPECT_EQ(played[0].mode, SongSelectionMode::normal);
    EXPECT_EQ(played[0].from, ScreenType::SongSelectionMode);
    EXPECT_TRUE(services.globalData->GlobalData().SongIsUnlocked("Encore"));
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[PlaceholderAd] | watched"));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Warning, "[AdsService]"));

    // Back from the match: the song plays without the advertisement from now on.
    engine.GetSceneManager().LoadScene("Entry");
    for (int i = 0; i < 3; ++i) engine.StepFrame();
    ASSERT_TRUE(Shown("SafeArea/SongSelectionMode"));
    EXPECT_FALSE(Shown(CardPath("Encore") + "/PlayAds"));
    EXPECT_EQ(Focused(), "Encore/Play");  // the focus is back on the song just played
    Click(CardPath("Encore") + "/Play");
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].song, "Encore");
    EXPECT_EQ(played[1].mode, SongSelectionMode::easy);
}

// The line that says why a press of Play did not unlock the song.
constexpr const char* kNotice = "SafeArea/SongSelectionMode/AdNotice";

TEST_F(SongSelectionScreenTest, AnAdvertisementLeftEarlyOrThatFailsGivesNothing) {
    struct Way {
        const char* what;
        std::function<void(SongSelectionScreenTest&)> leave;
    };
    const std::vector<Way> ways = {
        {"Escape during the countdown", [](SongSelectionScreenTest& t) { t.hands.Press(Key::Escape); }},
        {"B during the countdown", [](SongSelectionScreenTest& t) { t.hands.Press(ControllerButton::B); }},
        {"Escape a moment before the end of the countdown",
         [](SongSelectionScreenTest& t) {
             t.Seconds(PlaceholderAd::kCountdownSeconds - 0.2);
             t.hands.Press(Key::Escape);
         }},
        {"a click where the close button will be, and Enter, during the countdown",
         [](SongSelectionScreenTest& t) {
             SceneObject& close = *t.AdPart("SafeArea/Close");
             const Rect r = close.GetComponent<RectTransform>()->CanvasRect();
             t.platform.QueuePointer(kMousePointerId, PointerPhase::Down, {r.Center().x, 1080.0f - r.Center().y});
             t.platform.QueuePointer(kMousePointerId, PointerPhase::Up, {r.Center().x, 1080.0f - r.Center().y});
             t.engine.StepFrame();
             t.hands.Press(Key::Enter);
             t.ads.Showing()->OnCloseClicked();
             t.hands.Press(Key::Escape);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        SongSelectionScreenTest& t = *this;
        if (services.object == nullptr) Use();
        Open();
        Click(CardPath("Encore") + "/PlayAds");
        ASSERT_NE(Ad(), nullptr);
        way.leave(t);
        engine.StepFrame();
        EXPECT_EQ(Ad(), nullptr);
        EXPECT_TRUE(played.empty());
        EXPECT_FALSE(services.globalData->GlobalData().SongIsUnlocked("Encore"));
        // The back key closed the advertisement only: the screen is still there.
        EXPECT_TRUE(Shown("SafeArea/SongSelectionMode"));
        EXPECT_TRUE(Shown(CardPath("Encore") + "/PlayAds"));
        // It says why nothing happened, where the player pressed Play, and fades away by itself.
        ASSERT_TRUE(Shown(kNotice));
        EXPECT_EQ(TextOf(kNotice), "Ad closed before the end: Encore stays locked.\nWatch to the end to unlock it.");
        Seconds(3.0);
        EXPECT_TRUE(Shown(kNotice));
        Seconds(3.0);
        EXPECT_FALSE(Shown(kNotice));
    }

    // A video that could not be shown (no network) changes nothing either.
    engine.GetApplication().internetReachability = NetworkReachability::NotReachable;
    Click(CardPath("Encore") + "/PlayAds");
    engine.StepFrame();
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VideoAdShowFailedEvent No internet connection"));
    ASSERT_TRUE(Shown(kNotice));
    EXPECT_EQ(TextOf(kNotice), "No ad could be shown right now: Encore stays locked.\nTry again later.");
    Seconds(11.0);
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(services.globalData->GlobalData().SongIsUnlocked("Encore"));
    // Without any advertisement service the request is reported and the song stays locked.
    engine.GetSceneManager().Destroy(rig->container->GetSceneObject());
    engine.StepFrame();
    Click(CardPath("Encore") + "/PlayAds");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "IVideoAds service is not available"));
    EXPECT_TRUE(played.empty());
}

TEST_F(SongSelectionScreenTest, WithTheDebugSwitchALockedSongUnlocksAndPlaysAtOnce) {
    Use();
    DevTool::SetIsDebug(true);
    Open();
    Click(CardPath("Encore") + "/PlayAds");
    EXPECT_EQ(Ad(), nullptr);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].song, "Encore");
    EXPECT_TRUE(services.globalData->GlobalData().SongIsUnlocked("Encore"));
}

// A finger does what the mouse does: a drag scrolls the list, a tap plays.
TEST_F(SongSelectionScreenTest, AFingerDragsTheListAndTapsPlay) {
    constexpr int kFinger = 3;
    Use();
    Open();
    const Rect list = Find("SafeArea/SongSelectionMode/List").GetComponent<RectTransform>()->CanvasRect();
    const Vector2 from{list.Center().x, 1080.0f - list.Center().y - 200.0f};
    platform.QueuePointer(kFinger, PointerPhase::Down, from);
    engine.StepFrame();
    for (int i = 1; i <= 4; ++i) {
        platform.QueuePointer(kFinger, PointerPhase::Move, {from.x, from.y - 50.0f * static_cast<float>(i)});
        engine.StepFrame();
    }
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 200.0f);
    platform.QueuePointer(kFinger, PointerPhase::Up, {from.x, from.y - 200.0f});
    engine.StepFrame();
    Seconds(8.0);
    EXPECT_TRUE(played.empty());

    Scroll().SetContentOffset(0.0f);
    engine.StepFrame();
    const Rect play = Find(CardPath("Moonlit") + "/Play").GetComponent<RectTransform>()->CanvasRect();
    const Vector2 at{play.Center().x, 1080.0f - play.Center().y};
    platform.QueuePointer(kFinger, PointerPhase::Down, at);
    platform.QueuePointer(kFinger, PointerPhase::Up, at);
    engine.StepFrame();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].song, "Moonlit");
}

TEST_F(SongSelectionScreenTest, TheTutorialsCardHasNoSelectorAndPlaysAtEasy) {
    Use();
    Open();
    EXPECT_FALSE(Shown(CardPath("Tutorial") + "/SelectMode"));
    EXPECT_FALSE(Shown(CardPath("Tutorial") + "/Rate"));
    EXPECT_TRUE(Shown(CardPath("Moonlit") + "/SelectMode"));
    EXPECT_TRUE(Shown(CardPath("Moonlit") + "/Rate"));
    Click(CardPath("Tutorial") + "/Play");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].song, "Tutorial");
    EXPECT_EQ(played[0].title, "Tutorial");
    EXPECT_EQ(played[0].mode, SongSelectionMode::easy);
}

// Scores are read under the song's id: this list shows Moonlit as "Moonlit Serenade". The stored
// score is the session's running total when the song was last finished (in a week, the week's so
// far), so it reads as a session total; the best is the song's own best score.
TEST_F(SongSelectionScreenTest, TheDifficultyWrapsBothWaysAndTheScoresFollowIt) {
    Use("selection");
    GlobalData& progress = services.globalData->GlobalData();
    progress.SongAddScore("Moonlit_hard", 1200);
    progress.SongRecordBest("Moonlit", SongSelectionMode::hard, 4500);
    progress.SongAddScore("Moonlit_normal", 300);
    progress.SongAddScore("Moonlit Serenade_hard", 9);  // a key under the title names nothing shown
    Open();
    const std::string card = CardPath("Moonlit Serenade");
    struct Step {
        const char* button;
        const char* mode;
        const char* score;
        const char* best;
    };
    EXPECT_EQ(TextOf(card + "/Score"), "Session total: 0");
    for (const Step& step : {Step{"Prev", "HARD", "Session total: 1200", "Best: 4500"}, Step{"Prev", "NORMAL", "Session total: 300", "Best: 0"},
                             Step{"Prev", "EASY", "Session total: 0", "Best: 0"}, Step{"Prev", "HARD", "Session total: 1200", "Best: 4500"},
                             Step{"Next", "EASY", "Session total: 0", "Best: 0"}, Step{"Next", "NORMAL", "Session total: 300", "Best: 0"}}) {
        SCOPED_TRACE(std::string(step.button) + " to " + step.mode);
        Click(card + "/SelectMode/" + step.button);
        EXPECT_EQ(TextOf(card + "/SelectMode/Mode"), step.mode);
        EXPECT_EQ(TextOf(card + "/Score"), step.score);
        EXPECT_EQ(TextOf(card + "/Best"), step.best);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Element | Moonlit Serenade | OnPrevClicked"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Element | Moonlit Serenade | OnNextClicked"));
    Click(card + "/Play");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].title, "Moonlit");
    EXPECT_EQ(played[0].song, "Moonlit");
    EXPECT_EQ(played[0].mode, SongSelectionMode::normal);
}

// The rate's arrows step round its five rates both ways, and the label says when a score will not
// be a record; the session takes the card's rate, and the next session built elsewhere plays at 1.
TEST_F(SongSelectionScreenTest, TheRateStepsRoundBothWaysAndThePlayTakesTheRate) {
    Use();
    Open();
    const std::string rate = CardPath("Moonlit") + "/Rate/";
    EXPECT_EQ(TextOf(rate + "Speed"), "Speed 1x");
    struct Step {
        const char* button;
        const char* label;
    };
    for (const Step& step : {Step{"Faster", "1.25x, no record"}, Step{"Faster", "1.5x, no record"},
                             Step{"Faster", "0.5x, no record"}, Step{"Slower", "1.5x, no record"},
                             Step{"Slower", "1.25x, no record"}, Step{"Slower", "Speed 1x"},
                             Step{"Slower", "0.75x, no record"}}) {
        Click(rate + step.button);
        EXPECT_EQ(TextOf(rate + "Speed"), step.label) << step.button;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Element | Moonlit | OnSlowerClicked"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Element | Moonlit | OnFasterClicked"));
    EXPECT_EQ(TextOf(CardPath("Encore") + "/Rate/Speed"), "Speed 1x");  // each card its own
    Element("Moonlit").SetCurPracticeRate(0.6f);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "is not a practice rate"));
    EXPECT_EQ(Element("Moonlit").curPracticeRate(), 0.75f);

    Click(CardPath("Moonlit") + "/Play");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].rate, 0.75f);
    engine.GetSceneManager().LoadScene("Entry");
    engine.RunFrames(3);
    ASSERT_NE(EntryScene::Instance(), nullptr);
    EntryScene::Instance()->ClickPlaySong("Week1", {"Moonlit"}, SongSelectionMode::normal);
    engine.StepFrame();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].rate, 1.0f);
    engine.GetSceneManager().LoadScene("Entry");
    engine.RunFrames(3);
    ASSERT_NE(EntryScene::Instance(), nullptr);
    EntryScene::Instance()->ClickPlaySong("Moonlit", "Moonlit", SongSelectionMode::normal, ScreenType::SongSelectionMode,
                                          2.0f);
    engine.StepFrame();
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "is outside 0.5 to 1.5; Moonlit plays at 1"));
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[2].rate, 1.0f);
}

TEST_F(SongSelectionScreenTest, ASongThatCannotBePlayedSaysWhyAndItsPlayButtonRefuses) {
    Use();
    const std::string reason =
        "the hard chart does not import: [json.exception.parse_error.101] parse error at line 1, column 3: "
        "syntax error while parsing object key - invalid literal; last read: '{ n'; expected string literal";
    services.globalData->SetSongCheck([reason](const std::string& id) { return id == "Moonlit" ? reason : ""; });
    Open();
    const std::string card = CardPath("Moonlit");
    ASSERT_TRUE(Shown(card + "/Unavailable"));
    EXPECT_FALSE(Shown(card + "/SelectMode"));
    const Text& label = *Find(card + "/Unavailable").GetComponent<Text>();
    EXPECT_EQ(label.text.rfind("Unavailable: the hard chart does not import", 0), 0u) << label.text;
    // Fitted to its box: a smaller size, shortened with an ellipsis if need be.
    EXPECT_LT(label.fontSize, 28);
    EXPECT_GE(label.fontSize, 18);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Moonlit cannot be played"));

    Click(card + "/Play");
    EXPECT_TRUE(played.empty());
    // The keys never land on it: from the card above, Down goes past it.
    ASSERT_TRUE(Focus().Focus(*Find(CardPath("Tutorial") + "/Play").GetComponent<Button>()));
    hands.Press(Key::Down);
    EXPECT_EQ(Focused(), "Smoothtalk/Play");
    // The others play.
    Click(CardPath("Smoothtalk") + "/Play");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].song, "Smoothtalk");
}

TEST_F(SongSelectionScreenTest, WithFewCardsTheMiddleIsTheLastCard) {
    Use("selection");
    Open();
    ASSERT_EQ(Menu().songSelectionElements.size(), 2u);
    EXPECT_GE(Menu().CenterIndexOffset(), 2);
    EXPECT_FALSE(Scroll().CanScroll());
    // Layer 1 fades over one second to the last card's colour; layer 2 keeps its own until a scroll.
    const Color layer2 = Layer(2);
    Seconds(0.5);
    EXPECT_FALSE(Near(Layer(1), {0.7f, 0.26f, 0.22f, 1.0f}));
    Seconds(0.6);
    EXPECT_TRUE(Near(Layer(1), {0.7f, 0.26f, 0.22f, 1.0f}));
    EXPECT_TRUE(Near(Layer(2), layer2));
}

// The built-in list: 13 cards of 180 with 20 between them and 20 above, in a view of 920.
TEST_F(SongSelectionScreenTest, TheLayersFadeToTheColoursOfTheCardInTheMiddle) {
    Use();
    Open();
    const auto& cards = Menu().songSelectionElements;
    ASSERT_EQ(cards.size(), 13u);
    EXPECT_FLOAT_EQ(Menu().ElementSize(), 180.0f);
    EXPECT_EQ(Menu().CenterIndexOffset(), 2);
    EXPECT_EQ(Menu().CenterIndex(), 2);
    Seconds(1.1);
    EXPECT_TRUE(Near(Layer(1), cards[2]->model().backgroundColor()));

    struct Case {
        float offset;
        int middle;
    };
    // The middle of the view is offset + 460; a card spans 200 from 20 on.
    for (const Case& c : {Case{1000.0f, 7}, Case{960.0f, 7}, Case{959.0f, 6}, Case{0.0f, 2}, Case{1e6f, 10}}) {
        SCOPED_TRACE(c.offset);
        const Color before = Layer(1);
        Scroll().SetContentOffset(c.offset);
        engine.StepFrame();
        ASSERT_EQ(Menu().CenterIndex(), c.middle);
        const SongSelectionModel& model = cards[static_cast<std::size_t>(c.middle)]->model();
        // Fading from where the layer was, linearly, to the card's colours, exactly after 1 s.
        if (!Near(before, model.backgroundColor())) {
            EXPECT_FALSE(Near(Layer(1), model.backgroundColor()));
        }
        Seconds(1.1);
        EXPECT_TRUE(Near(Layer(1), model.backgroundColor()));
        EXPECT_TRUE(Near(Layer(2), model.backgroundColorLayer2()));
        EXPECT_FLOAT_EQ(SongSelectionMenu::cacheCurContentPosY, Scroll().ContentOffset());
    }
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), Scroll().ScrollRange());
}

TEST_F(SongSelectionScreenTest, TheScrollPositionSurvivesALoadOfTheEntryScene) {
    Use();
    Open();
    Wheel(-7.0f);
    const float offset = Scroll().ContentOffset();
    EXPECT_FLOAT_EQ(offset, 700.0f);
    Seconds(1.1);
    const Color layer1 = Layer(1), layer2 = Layer(2);
    // Away to a match and back, or the entry scene loaded again for any reason.
    engine.GetSceneManager().LoadScene("Entry");
    for (int i = 0; i < 3; ++i) engine.StepFrame();
    Click("SafeArea/Entry/SongSelection");
    engine.StepFrame();
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), offset);
    Seconds(1.1);
    EXPECT_TRUE(Near(Layer(1), layer1));
    EXPECT_TRUE(Near(Layer(2), layer2));
    // The first focus is on a card in view, so the list stays put.
    const Component* focused = Focus().Focused();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(InView(focused->GetSceneObject().Parent()->GetComponent<SongSelectionElement>()->model().title()));
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), offset);
}

TEST_F(SongSelectionScreenTest, TheWheelAndADragScrollTheListAndTheFocusFollows) {
    Use();
    Open();
    EXPECT_EQ(Focused(), "Smoothtalk/Play");  // the card in the middle of the view
    Wheel(-3.0f);
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 300.0f);
    Wheel(1.0f);
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 200.0f);
    // The focused card went out of view: the focus is on a card in view, on the same button.
    Wheel(-10.0f);
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 1200.0f);
    ASSERT_NE(Focus().Focused(), nullptr);
    const std::string title = Focused().substr(0, Focused().find('/'));
    EXPECT_TRUE(InView(title));
    EXPECT_EQ(Focus().Focused(), Element(title).ShownPlayButton());

    // A drag upwards by 300 moves the content up by as much, then it glides on and stops.
    Scroll().SetContentOffset(0.0f);
    const Rect list = Find("SafeArea/SongSelectionMode/List").GetComponent<RectTransform>()->CanvasRect();
    const Vector2 from{list.Center().x, 1080.0f - list.Center().y - 200.0f};
    platform.QueuePointer(kMousePointerId, PointerPhase::Down, from);
    engine.StepFrame();
    for (int i = 1; i <= 6; ++i) {
        platform.QueuePointer(kMousePointerId, PointerPhase::Move, {from.x, from.y - 50.0f * static_cast<float>(i)});
        engine.StepFrame();
    }
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 300.0f);
    platform.QueuePointer(kMousePointerId, PointerPhase::Up, {from.x, from.y - 300.0f});
    engine.StepFrame();
    Seconds(8.0);
    EXPECT_GT(Scroll().ContentOffset(), 300.0f);
    EXPECT_EQ(Scroll().Velocity(), 0.0f);
    // The drag pressed nothing on the way.
    EXPECT_TRUE(played.empty());
}

TEST_F(SongSelectionScreenTest, KeysAndTheControllerScrollTheFocusedCardIntoView) {
    Use();
    Open();
    const auto& cards = Menu().songSelectionElements;
    // Down to the last card, one card at a time: each focused card is shown whole.
    for (std::size_t i = 2; i + 1 < cards.size(); ++i) {
        hands.Press(Key::Down);
        const std::string title = cards[i + 1]->model().title();
        ASSERT_EQ(Focused(), title + "/" + (cards[i + 1]->ShownPlayButton()->GetSceneObject().Name()));
        EXPECT_TRUE(InView(title)) << title;
    }
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), Scroll().ScrollRange());
    hands.Press(Key::Left);
    EXPECT_EQ(Focused(), cards.back()->model().title() + "/Next");
    // Up the list with the d-pad, to the top: through each card's rate arrow, then its difficulty
    // arrow (the tutorial's card has only its play button).
    for (std::size_t i = cards.size() - 1; i-- > 1;) {
        const std::string title = cards[i]->model().title();
        hands.Press(ControllerButton::DPadUp);
        ASSERT_EQ(Focused(), title + "/Faster");
        hands.Press(ControllerButton::DPadUp);
        ASSERT_EQ(Focused(), title + "/Next");
    }
    EXPECT_EQ(Focused(), "Moonlit/Next");
    hands.Press(ControllerButton::DPadUp);
    EXPECT_EQ(Focused(), "Tutorial/Play");
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 0.0f);

    // A page at a time: the view's height less a card; the focus comes along.
    hands.Press(Key::PageDown);
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 720.0f);
    EXPECT_TRUE(InView(Focused().substr(0, Focused().find('/'))));
    hands.Press(ControllerButton::RightShoulder);
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 1440.0f);
    hands.Press(Key::Home);
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), 0.0f);
    EXPECT_EQ(Focused(), "Tutorial/Play");
    hands.Press(Key::End);
    EXPECT_FLOAT_EQ(Scroll().ContentOffset(), Scroll().ScrollRange());
    // The focus goes to the last card, to its play button (the tutorial's card had only that).
    EXPECT_EQ(Focused(), cards.back()->model().title() + "/" + cards.back()->ShownPlayButton()->GetSceneObject().Name());
    hands.Press(Key::Home);
    EXPECT_EQ(Focused(), "Tutorial/Play");

    // Enter plays the focused song; Escape and B go back to the entry screen.
    hands.Press(Key::Escape);
    EXPECT_EQ(EntryScene::Instance()->currentScreenType(), ScreenType::Entry);
    Click("SafeArea/Entry/SongSelection");
    hands.Press(ControllerButton::B);
    EXPECT_EQ(EntryScene::Instance()->currentScreenType(), ScreenType::Entry);
    Click("SafeArea/Entry/SongSelection");
    ASSERT_TRUE(Focus().Focus(*Find(CardPath("Sunday") + "/Play").GetComponent<Button>()));
    hands.Press(Key::Enter);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].song, "Sunday");
}

TEST_F(SongSelectionScreenTest, TheDifficultyDialogAnswersForItsSongAndClosesOnce) {
    Use();
    Open();
    auto& dialog = *Find("SafeArea/SongSelectionMode/ModeDialog").GetComponent<SongSelectionMenuMode>();
    std::vector<std::string> answers;
    int closed = 0;
    dialog.onClose = [&closed] { ++closed; };
    const auto& list = services.globalData->SongSelectionDataList();
    dialog.Open(list[1], [&answers](const SongSelectionModel& m, SongSelectionMode mode) {
        answers.push_back(m.id() + "_" + std::string(SongSelectionModeName(mode)));
    });
    engine.StepFrame();
    ASSERT_TRUE(Shown("SafeArea/SongSelectionMode/ModeDialog"));
    // Opened again for another song: the buttons answer for that one only.
    dialog.Open(list[2], [&answers](const SongSelectionModel& m, SongSelectionMode mode) {
        answers.push_back(m.id() + "_" + std::string(SongSelectionModeName(mode)));
    });
    Click("SafeArea/SongSelectionMode/ModeDialog/Hard");
    Click("SafeArea/SongSelectionMode/ModeDialog/Easy");
    EXPECT_EQ(answers, (std::vector<std::string>{list[2].id() + "_hard", list[2].id() + "_easy"}));
    hands.Press(Key::Escape);  // the dialog's own back key closes it, not the screen
    EXPECT_FALSE(Shown("SafeArea/SongSelectionMode/ModeDialog"));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(EntryScene::Instance()->currentScreenType(), ScreenType::SongSelectionMode);
    EXPECT_EQ(Find("SafeArea/SongSelectionMode/ModeDialog/Easy").GetComponent<Button>()->onClick.Count(), 0u);
}

TEST_F(SongSelectionScreenTest, ScrollingAllocatesNothing) {
    Use();
    Open();
    // Warm: every path of the scroll taken once (wheel both ways, the focus carried along).
    for (int i = 0; i < 30; ++i) Wheel(i % 10 < 5 ? -2.0f : 2.0f);
    Seconds(1.5);
    com::vellum::testing::StartCountingAllocations();
    for (int i = 0; i < 120; ++i) {
        platform.QueueWheel({960.0f, 540.0f}, {0.0f, i % 20 < 10 ? -1.0f : 1.0f});
        engine.StepFrame();
    }
    const std::size_t allocations = com::vellum::testing::StopCountingAllocations();
    EXPECT_EQ(allocations, 0u);
    EXPECT_TRUE(Scroll().CanScroll());
}

// Drawn offscreen at 16:9 and on a 19.5:9 phone with a notch and a home bar: the screen's named
// elements and every button the list shows lie inside the safe area without overlapping, the
// focused button has the focus frame round it and no other has, and the advertisement covers the
// whole screen with its close button inside the safe area.
TEST_F(SongSelectionScreenTest, IsDrawnInsideTheSafeAreaWithTheFocusFramed) {
    struct ResetSafeArea {
        ~ResetSafeArea() { SafeArea::ResetScreenSafeArea(); }
    } reset;
    Use();
    Open();
    Wheel(-4.0f);  // a card cut by the view's top and one by its bottom
    auto rectOf = [](const SceneObject& o) { return o.GetComponent<RectTransform>()->CanvasRect(); };
    auto inside = [](const Rect& r, const Rect& area) {
        return r.x >= area.x - 0.5f && r.y >= area.y - 0.5f && r.x + r.width <= area.x + area.width + 0.5f &&
               r.y + r.height <= area.y + area.height + 0.5f;
    };
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto gold = [](OffscreenTarget::Pixel p) { return p.r > 200 && p.g > 150 && p.b < 120; };
    struct Shape {
        int width, height;
        Rect safe;  // pixels from the lower-left corner
    };
    for (const Shape& shape : {Shape{1280, 720, {0.0f, 0.0f, 1280.0f, 720.0f}},
                               Shape{1560, 720, {88.0f, 42.0f, 1560.0f - 88.0f - 66.0f, 720.0f - 42.0f}}}) {
        SCOPED_TRACE(shape.width);
        OffscreenTarget target{shape.width, shape.height};
        ASSERT_TRUE(target.IsValid());
        SdlRenderBackend backend{target.Renderer(), resources};
        RenderList list;
        const Vector2 screen{static_cast<float>(shape.width), static_cast<float>(shape.height)};
        SafeArea::SetScreenSafeArea(shape.safe, screen);
        for (Canvas* canvas : engine.GetSceneManager().FindObjectsOfType<Canvas>()) canvas->screenSize = screen;
        engine.StepFrame();
        engine.StepFrame();
        list.Build(engine, shape.width, shape.height);
        backend.Draw(list);

        const Rect safe = rectOf(Find("SafeArea"));
        for (const char* name : {"SafeArea/SongSelectionMode/Title", "SafeArea/SongSelectionMode/Back",
                                 "SafeArea/SongSelectionMode/List"})
            EXPECT_TRUE(inside(rectOf(Find(name)), safe)) << name;
        // The buttons as the list's mask leaves them.
        std::vector<std::pair<const Button*, Rect>> buttons;
        std::function<void(const SceneObject&)> collect = [&](const SceneObject& o) {
            if (!o.IsActiveInHierarchy()) return;
            if (const Button* b = o.GetComponent<Button>()) {
                Rect r = rectOf(o), clip;
                if (Mask::ClipRect(o, clip)) {
                    const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
                    const float x1 = std::min(r.x + r.width, clip.x + clip.width);
                    const float y1 = std::min(r.y + r.height, clip.y + clip.height);
                    r = {x0, y0, x1 - x0, y1 - y0};
                }
                if (r.width > 0.0f && r.height > 0.0f) buttons.emplace_back(b, r);
            }
            for (const SceneObject* child : o.Children()) collect(*child);
        };
        collect(Find("SafeArea"));
        EXPECT_GT(buttons.size(), 12u);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const std::string name = buttons[i].first->GetSceneObject().Parent()->Name() + "/" +
                                     buttons[i].first->GetSceneObject().Name();
            EXPECT_TRUE(inside(buttons[i].second, safe)) << name;
            for (std::size_t j = i + 1; j < buttons.size(); ++j)
                EXPECT_FALSE(overlap(buttons[i].second, buttons[j].second)) << name << " / "
                                                                             << buttons[j].first->GetSceneObject().Name();
        }

        // The focus frame is drawn round the focused button, and beside no other.
        const Component* focused = Focus().Focused();
        ASSERT_NE(focused, nullptr);
        const DrawCommand* face = list.Find(*focused->GetSceneObject().GetComponent<Image>());
        const DrawCommand* bar = list.Find(*Find("SafeArea/SongSelectionMode/Focus/Left").GetComponent<Image>());
        ASSERT_NE(face, nullptr);
        ASSERT_NE(bar, nullptr);
        const Rect b = face->Bounds(), left = bar->Bounds();
        EXPECT_LT(left.x + left.width, b.x);
        EXPECT_TRUE(gold(target.PixelAt(static_cast<int>(left.Center().x), static_cast<int>(b.Center().y))));
        EXPECT_FALSE(gold(target.PixelAt(static_cast<int>(b.x + 4.0f), static_cast<int>(b.Center().y))));
        const float barOffset = b.x - left.Center().x;
        for (const auto& [button, r] : buttons) {
            if (button == focused) continue;
            const DrawCommand* other = list.Find(*button->GetSceneObject().GetComponent<Image>());
            if (!other) continue;
            const Rect o = other->Bounds();
            EXPECT_FALSE(gold(target.PixelAt(static_cast<int>(o.x - barOffset), static_cast<int>(o.Center().y))))
                << button->GetSceneObject().Name();
        }
        // The labels of the cards in view are drawn.
        EXPECT_NE(list.Find(*Find(CardPath("Sunday") + "/Title").GetComponent<Text>()), nullptr);
    }

    // The advertisement over everything: its backdrop even outside the safe area. (The pointer's
    // screen is no longer the canvas's: the button is pressed as a tap would.)
    ASSERT_TRUE(Find(CardPath("Encore") + "/PlayAds").GetComponent<Button>()->Click());
    ASSERT_NE(Ad(), nullptr);
    Seconds(PlaceholderAd::kCountdownSeconds + 0.5);
    for (Canvas* canvas : engine.GetSceneManager().FindObjectsOfType<Canvas>()) canvas->screenSize = {1560.0f, 720.0f};
    engine.StepFrame();
    OffscreenTarget target{1560, 720};
    SdlRenderBackend backend{target.Renderer(), resources};
    RenderList list;
    list.Build(engine, 1560, 720);
    backend.Draw(list);
    const OffscreenTarget::Pixel corner = target.PixelAt(20, 360);
    EXPECT_LT(corner.r + corner.g + corner.b, 60);
    SceneObject& close = *AdPart("SafeArea/Close");
    SceneObject& adSafe = *AdPart("SafeArea");
    EXPECT_TRUE(inside(rectOf(close), rectOf(adSafe)));
    EXPECT_LT(rectOf(adSafe).width, rectOf(*AdPart("Backdrop")).width);
    const DrawCommand* closeFace = list.Find(*close.GetComponent<Image>());
    ASSERT_NE(closeFace, nullptr);
    // Its close button has the focus, framed by the ad's own ring.
    const Rect c = closeFace->Bounds();
    EXPECT_TRUE(gold(target.PixelAt(static_cast<int>(c.x - 4.0f), static_cast<int>(c.Center().y))));
}

TEST_F(SongSelectionScreenTest, TheBackKeyAfterTheCountdownClosesTheAdvertisementWithItsReward) {
    Use();
    Open();
    Click(CardPath("Encore") + "/PlayAds");
    Seconds(PlaceholderAd::kCountdownSeconds + 0.5);
    hands.Press(ControllerButton::B);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].song, "Encore");
    EXPECT_TRUE(services.globalData->GlobalData().SongIsUnlocked("Encore"));
}

// The card promotes a song the player has neither played nor unlocked while one is left; then
// any other song.
TEST_F(SongSelectionScreenTest, TheAdvertisementPromotesASongThePlayerHasNotMetYet) {
    Use();
    Open();
    GlobalData& progress = services.globalData->GlobalData();
    // Of the songs locked in the list (Encore is the one asked about), all but Midnight are met:
    // half unlocked, half played (a score at one difficulty).
    bool unlock = true;
    for (const SongSelectionModel& song : services.globalData->SongSelectionDataList()) {
        if (song.isUnlocked() || song.id() == "Encore" || song.id() == "Midnight") continue;
        if (unlock)
            progress.SongUnlock(song.id(), true);
        else
            progress.SongRecordBest(song.id(), SongSelectionMode::hard, 1200);
        unlock = !unlock;
    }
    auto promoted = [this] {
        Click(CardPath("Encore") + "/PlayAds");
        EXPECT_NE(Ad(), nullptr);
        const std::string title = AdPart("SafeArea/Card/Title") ? AdPart("SafeArea/Card/Title")->GetComponent<Text>()->text : "";
        hands.Press(Key::Escape);
        engine.StepFrame();
        return title;
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(promoted(), "Midnight");
    // Every song met: any other than the one asked about still fills the card.
    progress.SongRecordBest("Midnight", SongSelectionMode::easy, 800);
    const std::string any = promoted();
    EXPECT_NE(any, "Encore");
    EXPECT_NE(any, "Bopper");
    EXPECT_FALSE(any.empty());
}

}  // namespace
}  // namespace bopper
