// The rating prompt and the developer panel as a player meets them on the headless platform:
// clicked with the mouse, typed into, worked with keys; laid out inside the screen without
// overlapping buttons, at 16:9 and on a wider phone screen.
#include "ScreenInput.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "menus/PassPhraseGuard.h"
#include "menus/Rating.h"
#include "scenes/DevToolPanel.h"
#include "scenes/RatingPrompt.h"
#include "services/AnalyticManager.h"
#include "services/StoredSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds the rating prompt and the developer panel on one canvas of a headless engine, drives them
// with simulated clicks, keys and text, and checks what shows, what is drawn and what is left in
// the settings, the recorded events and the opened addresses. SetUp makes the services first, then
// the canvas, the logo and both panels, and runs one frame before a test touches them. Each test
// gets a fresh fixture, so no answer or lockout in these members carries over. Member order
// matters: the folder, settings and their scope, the event recorder and the platform come before
// the engine, and so outlive it.
struct MenuPanelsTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"menu-panels"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    AnalyticRecorder events;
    HeadlessPlatform platform;
    Engine engine{platform};
    ScreenInput hands{platform, engine};
    Canvas* canvas = nullptr;
    Button* logo = nullptr;
    RatingPrompt prompt;
    DevToolPanel dev;

    void SetUp() override {
        SceneObject& services = engine.GetSceneManager().CreateObject("Services");
        // The sink is a plain pointer to a fixture member, which must stay alive as long as the
        // service can send events.
        services.AddComponent<AnalyticManager>().SetSink(&events);
        services.AddComponent<GlobalDataManager>();
        // Stores the one accepted phrase, "tester", as an entry made with a salt. It has to be in
        // the settings before any test tries to unlock the panel.
        settings->SetString("DEV_TOOL_PASS_HASHES", PassPhraseGuard::MakeEntry("tester", "salt-one"));

        SceneObject& root = engine.GetSceneManager().CreateObject("Canvas");
        canvas = &root.AddComponent<Canvas>();
        // The hidden control: the entry screen's logo, top left.
        SceneObject& logoObject = root.CreateChild("Logo");
        auto& rect = logoObject.AddComponent<RectTransform>();
        // Both anchors at one point keep the logo from stretching with the canvas, so sizeDelta is
        // its whole size. On a 1920 by 1080 canvas the anchor lies at 192, 972, counted from the
        // lower left.
        rect.anchorMin = rect.anchorMax = {0.1f, 0.9f};
        rect.sizeDelta = {200.0f, 120.0f};
        logoObject.AddComponent<Image>();
        logo = &logoObject.AddComponent<Button>();
        // The logo is handed over as the hidden control: its clicks are what the panel counts.
        dev = BuildDevToolPanel(root, logo);
        prompt = BuildRatingPrompt(root);
        engine.StepFrame();
    }

    void Click(const Component& element) { hands.Click(element.GetSceneObject()); }
    void Press(Key key) { hands.Press(key); }
    // Needs a field that already has the focus. The text is only queued on the platform, so the
    // frame must run before a test reads the field.
    void Type(const char* text) {
        platform.QueueText(text);
        engine.StepFrame();
    }
    // Dereferences without a check, so it is only for components whose object also carries an
    // Image.
    static const Image& ImageOf(const Component& c) { return *c.GetSceneObject().GetComponent<Image>(); }
    // Gives "none" for null, so a lost focus fails as a readable name mismatch instead of a crash.
    static std::string NameOf(const Component* c) { return c ? c->GetSceneObject().Name() : "none"; }
};

TEST_F(MenuPanelsTest, TheRatingPromptAnswersTheMouse) {
    prompt.rating->Open();
    engine.StepFrame();
    Click(*prompt.rate5Star);
    EXPECT_FALSE(prompt.root->IsActiveSelf());
    EXPECT_TRUE(Rating::IsRated());
    // Stops the test on a wrong count, since the next line indexes the first event.
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].name, "popup_rating_5stars");
    EXPECT_THAT(platform.OpenedUrls(), ElementsAre(FirebaseConfig::DefaultAndroidUrl()));
}

// Escape has to leave the question unanswered: the prompt closes, but it is not marked as rated
// and sends nothing. The same prompt is then opened again and answered, and the single event
// counted at the end belongs to that second round.
TEST_F(MenuPanelsTest, TheRatingPromptAnswersKeysEscapeOnlyClosing) {
    prompt.rating->Open();
    engine.StepFrame();
    EXPECT_EQ(NameOf(prompt.focus->Focused()), "Rate5Star");
    Press(Key::Escape);
    EXPECT_FALSE(prompt.root->IsActiveSelf());
    EXPECT_FALSE(Rating::IsRated());
    EXPECT_THAT(events.events, IsEmpty());

    prompt.rating->Open();
    engine.StepFrame();
    // Reopening puts the focus back on the five-star button, so a single Down reaches the one
    // below it.
    Press(Key::Down);
    EXPECT_EQ(NameOf(prompt.focus->Focused()), "RateUnder5Star");
    Press(Key::Enter);
    EXPECT_FALSE(prompt.root->IsActiveSelf());
    EXPECT_TRUE(Rating::IsRated());
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].name, "popup_rating_below5stars");
    // The low rating is recorded like the high one but opens no address; only the five-star answer
    // does that.
    EXPECT_THAT(platform.OpenedUrls(), IsEmpty());
}

TEST_F(MenuPanelsTest, TheDeveloperPanelOpensOnTheFifthClickAndTakesATypedPhrase) {
    // Checks both sides of the threshold: four clicks leave the panel closed and one more opens it
    // with the typing focus in the phrase field.
    for (int i = 0; i < 4; ++i) Click(*logo);
    EXPECT_FALSE(dev.panel->IsActiveSelf());
    Click(*logo);
    ASSERT_TRUE(dev.panel->IsActiveSelf());
    EXPECT_TRUE(dev.passInput->IsFocused());

    Type("  TeStEr ");
    // The field keeps the spaces and capitals as typed. They are disregarded only when the phrase
    // is checked, which is why this text still unlocks an entry made from "tester".
    EXPECT_EQ(dev.passInput->Text(), "  TeStEr ");
    Click(*dev.confirm);
    EXPECT_TRUE(dev.devTool->IsUnlocked());
    EXPECT_TRUE(dev.panelDev->IsActiveInHierarchy());

    Click(*dev.toggles[2]);
    EXPECT_TRUE(dev.toggles[2]->IsOn());
    // The default of -1 tells a key that was never written from a toggle stored as off.
    EXPECT_EQ(settings->GetInt("IS_DISABLE_ADS_ANDROID", -1), 1);
    Click(*dev.close);
    EXPECT_FALSE(dev.panel->IsActiveSelf());
}

TEST_F(MenuPanelsTest, TheDeveloperPanelWorksWithKeysAlone) {
    // Calls the click handler directly, so the mouse plays no part in where the focus goes.
    for (int i = 0; i < 5; ++i) dev.devTool->OnDevToolClicked();
    engine.StepFrame();
    Type("tester");
    Press(Key::Enter);  // ends the typing
    // The first Enter only leaves the field and moves the focus to Confirm; it takes the second
    // one to submit the phrase.
    EXPECT_FALSE(dev.passInput->IsFocused());
    EXPECT_EQ(NameOf(dev.focus->Focused()), "Confirm");
    Press(Key::Enter);
    ASSERT_TRUE(dev.devTool->IsUnlocked());
    // Unlocking changes the page, and a frame has to pass before the focus is read on the first
    // toggle.
    engine.StepFrame();
    EXPECT_EQ(NameOf(dev.focus->Focused()), "AutoPlay");
    Press(Key::Down);
    EXPECT_EQ(NameOf(dev.focus->Focused()), "Debug");
    Press(Key::Enter);
    // This switch is stored as a float, while the advertisement switch in the click test is an
    // integer.
    EXPECT_EQ(settings->GetFloat("IS_DEBUG", -1.0f), 1.0f);
    Press(Key::Escape);
    EXPECT_FALSE(dev.panel->IsActiveSelf());
}

TEST_F(MenuPanelsTest, TheLockoutIsShownOnThePanelAndThePhraseIsMasked) {
    for (int i = 0; i < 5; ++i) dev.devTool->OnDevToolClicked();
    // Follows the guard's own limit, so the last round is the one that starts the lockout.
    for (int i = 0; i < PassPhraseGuard::MaxWrongTries; ++i) {
        dev.passInput->SetText("nope");
        Click(*dev.confirm);
    }
    EXPECT_EQ(dev.passMessage->text, "Too many wrong tries: try again in 60 s");
    EXPECT_TRUE(dev.passMessage->IsVisible());
    // Builds the draw commands without drawing. Find gives null for an element with no command, so
    // this goes further than the visibility flag.
    RenderList list;
    list.Build(engine, 1280, 720);
    EXPECT_NE(list.Find(*dev.passMessage), nullptr);
    // The phrase is not drawn in clear.
    ASSERT_NE(list.Find(*dev.passInput), nullptr);
    // The four letters of "nope" become four asterisks: the mask keeps the length of the phrase.
    EXPECT_EQ(list.Find(*dev.passInput)->text, "****");
}

// Every button and toggle of a page inside the screen, none over another, at 16:9 and 19.5:9.
TEST_F(MenuPanelsTest, ThePanelsFitTheScreenWithoutOverlappingButtons) {
    auto rectOf = [](const Component* c) { return c->GetSceneObject().GetComponent<RectTransform>()->CanvasRect(); };
    // The comparisons are strict, so buttons that only touch do not overlap: with one from 0 to
    // 100 and the next starting at 100, 100 < 100 is false.
    auto overlap = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (Vector2 screen : {Vector2{1920.0f, 1080.0f}, Vector2{2340.0f, 1080.0f}}) {
        SCOPED_TRACE(screen.x);
        canvas->screenSize = screen;
        // Read back after the screen size is set, because the rectangles are in canvas units,
        // which need not be screen pixels.
        const Vector2 size = canvas->Size();
        // Each list holds controls that show together. The phrase page and the toggle page may
        // share the same space, so they are not compared with each other, and the close button
        // stands in both.
        const std::vector<std::vector<const Component*>> pages = {
            {prompt.rate5Star, prompt.rateUnder5Star, prompt.close},
            {dev.passInput, dev.confirm, dev.close},
            {dev.toggles[0], dev.toggles[1], dev.toggles[2], dev.toggles[3], dev.close},
        };
        for (const auto& page : pages) {
            for (std::size_t i = 0; i < page.size(); ++i) {
                const Rect r = rectOf(page[i]);
                EXPECT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= size.x && r.y + r.height <= size.y)
                    << NameOf(page[i]);
                // Starting at i + 1 compares each pair once and no control with itself.
                for (std::size_t j = i + 1; j < page.size(); ++j)
                    EXPECT_FALSE(overlap(r, rectOf(page[j]))) << NameOf(page[i]) << " / " << NameOf(page[j]);
            }
        }
    }
}

// Drawn offscreen: the focused element has the ring round it (on the card, not hidden by it), the
// others do not, and the labels of the open page are drawn.
TEST_F(MenuPanelsTest, TheFocusedElementIsDrawnWithARing) {
    constexpr int kWidth = 1280, kHeight = 720;
    Resources resources;
    OffscreenTarget target{kWidth, kHeight};
    ASSERT_TRUE(target.IsValid());
    SdlRenderBackend backend{target.Renderer(), resources};
    RenderList list;
    // `shown`: the element's picture (a toggle's box).
    auto ringAround = [&](const Image& shown, const Image& ring) {
        // Rebuilds and redraws on each call, so the answer is for the present focus, and leaves
        // `list` filled for the label checks that follow.
        list.Build(engine, kWidth, kHeight);
        backend.Draw(list);
        const DrawCommand* drawnRing = list.Find(ring);
        const DrawCommand* drawn = list.Find(shown);
        if (!drawnRing || !drawn) return false;
        const Rect r = drawnRing->Bounds(), b = drawn->Bounds();
        // The ring's gold just left of the element.
        const auto pixel = target.PixelAt(static_cast<int>(b.x - 3.0f), static_cast<int>(b.Center().y));
        // The ring must reach past the element on all four sides, and the pixel 3 to its left must
        // be gold: strong red, fair green, little blue. A card drawn over the ring would fail the
        // colour even with the rectangles right.
        return r.x < b.x && r.y < b.y && r.x + r.width > b.x + b.width && r.y + r.height > b.y + b.height &&
               pixel.r > 200 && pixel.g > 150 && pixel.b < 120;
    };

    prompt.rating->Open();
    engine.StepFrame();
    const Image& promptRing = *prompt.root->FindChild("Card/Focus")->GetComponent<Image>();
    EXPECT_TRUE(ringAround(ImageOf(*prompt.rate5Star), promptRing));
    Press(Key::Down);
    EXPECT_TRUE(ringAround(ImageOf(*prompt.rateUnder5Star), promptRing));
    // The old button is tested against the same ring, which shows that the ring moved with the
    // focus.
    EXPECT_FALSE(ringAround(ImageOf(*prompt.rate5Star), promptRing));
    for (const char* label : {"Card/Title", "Card/Question"})
        EXPECT_NE(list.Find(*prompt.root->FindChild(label)->GetComponent<Text>()), nullptr) << label;
    // Put away first, so the developer panel is drawn with no prompt open.
    prompt.rating->Close();

    for (int i = 0; i < 5; ++i) dev.devTool->OnDevToolClicked();
    dev.passInput->SetText("tester");
    dev.devTool->OnLoginWithPass();
    engine.StepFrame();
    const Image& devRing = *dev.panel->FindChild("Card/Focus")->GetComponent<Image>();
    // No key was pressed since the login: the unlocked page gives its first toggle the focus by
    // itself.
    EXPECT_TRUE(ringAround(ImageOf(*dev.toggles[0]), devRing));
    EXPECT_FALSE(ringAround(ImageOf(*dev.toggles[1]), devRing));
    EXPECT_NE(list.Find(*dev.toggles[0]->GetSceneObject().FindChild("Label")->GetComponent<Text>()), nullptr);
}

}  // namespace
}  // namespace bopper
