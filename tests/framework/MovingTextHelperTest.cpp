// The song-name marquee on the headless platform: a name that fits stays still as one label; a
// wider one scrolls one unit a frame as two copies exactly one text width apart, wrapping forever.
// Widths come from the renderer's font, so they are the same in a window and headless.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"
#include "framework/MovingTextHelper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using GFramework::Helper::MovingTextHelper;
using bopper::RectTransform;
using bopper::Text;
using bopper::TextMetrics;

// Measures text and drives a two-label marquee frame by frame, reading back where the labels are.
// The fixture builds a box with two child labels and a helper that points at both; a test then
// gives the helper a name, which decides between standing still and scrolling, and runs frames.
// The order matters: Make first, then SetSongNameAndInit, then the frames. The measuring tests
// need no engine, but they share one static font choice, which has to be put back after a change.
class MovingTextHelperTest : public ::testing::Test {
protected:
    // Declared before the engine, which is constructed with it, so it is built first and destroyed
    // last.
    bopper::HeadlessPlatform platform{60};
    bopper::Engine engine{platform};
    MovingTextHelper* helper = nullptr;
    Text* first = nullptr;
    Text* second = nullptr;

    void Make(float boxWidth) {
        auto& scenes = engine.GetSceneManager();
        bopper::SceneObject& box = scenes.CreateObject("SongName");
        box.AddComponent<RectTransform>().sizeDelta = {boxWidth, 60.0f};
        for (Text** label : {&first, &second}) {
            bopper::SceneObject& object = scenes.CreateObject(label == &first ? "Text1" : "Text2");
            object.SetParent(&box);
            // With the pivot at the left edge, x is where the text begins. A second copy placed at
            // x = text width therefore starts just where the first one ends.
            object.AddComponent<RectTransform>().pivot = {0.0f, 0.5f};
            *label = &object.AddComponent<Text>();
            (*label)->fontSize = 40;
        }
        helper = &box.AddComponent<MovingTextHelper>();
        helper->text1 = first;
        helper->text2 = second;
    }
    // Nothing is checked for null here, so Make must have run first.
    static float X(const Text* label) { return label->GetSceneObject().GetComponent<RectTransform>()->anchoredPosition.x; }
};

TEST(TextMetrics, WidthsFollowTheWordsAndTheSizeAndTakeTheWidestLine) {
    // Both strings have four characters, so a difference in width can come only from the glyphs.
    const float ii = TextMetrics::Width("iiii", 40), ww = TextMetrics::Width("WWWW", 40);
    EXPECT_GT(ii, 0.0f);
    EXPECT_GT(ww, ii);
    EXPECT_GT(TextMetrics::Width("WWWW", 80), ww);
    EXPECT_EQ(TextMetrics::Width("iiii\nWWWW\nii", 40), ww);
    EXPECT_EQ(TextMetrics::Width("", 40), 0.0f);
    EXPECT_EQ(TextMetrics::Width("WWWW", 40), ww);  // the same every time
    Text label;
    label.text = "WWWW";
    label.fontSize = 40;
    EXPECT_EQ(label.PreferredWidth(), ww);
}

TEST(TextMetrics, WithoutAFontAWidthIsEstimatedPerCharacterWithOneWarning) {
    bopper::LogCapture log;
    TextMetrics::UseFont("/nonexistent/font.ttf");
    EXPECT_EQ(TextMetrics::Width("abcd", 10), 4 * 10 * TextMetrics::kEstimateEm);
    // Five bytes but three characters: each accented letter takes two bytes in UTF-8, so the
    // estimate is 3 * 10 * kEstimateEm.
    EXPECT_EQ(TextMetrics::Width("\xC3\xA9t\xC3\xA9", 10), 3 * 10 * TextMetrics::kEstimateEm);  // characters, not bytes
    // Two widths were measured since the font was refused, yet there is one warning: it is not
    // repeated for each measurement.
    EXPECT_EQ(log.Count(bopper::LogLevel::Warning), 1);
    EXPECT_TRUE(TextMetrics::FontPath().empty());
    // The font is static, so the choice is undone here for the tests that follow. A machine may
    // have no default font, in which case the path stays empty and the last check is skipped.
    TextMetrics::UseFont({});
    if (!TextMetrics::FontPath().empty()) {
        EXPECT_NE(TextMetrics::Width("abcd", 10), 4 * 10 * TextMetrics::kEstimateEm);
    }
}

TEST_F(MovingTextHelperTest, ANameThatFitsIsOneStillLabel) {
    Make(2000.0f);
    helper->SetSongNameAndInit("Short");
    EXPECT_EQ(first->text, "Short");
    EXPECT_EQ(second->text, "Short");
    EXPECT_EQ(helper->textWidth, TextMetrics::Width("Short", 40));
    EXPECT_FALSE(helper->bNeedScroll);
    EXPECT_TRUE(helper->bInitDone);
    EXPECT_TRUE(first->GetSceneObject().IsActiveInHierarchy());
    EXPECT_FALSE(second->GetSceneObject().IsActiveInHierarchy());
    // A scrolling label would be at -30 by now, so 0 shows that this one really stands still.
    engine.RunFrames(30);
    EXPECT_EQ(X(first), 0.0f);
}

TEST_F(MovingTextHelperTest, AWiderNameScrollsAsTwoCopiesOneWidthApart) {
    Make(100.0f);
    helper->SetSongNameAndInit("A Song Name Far Too Long For Its Box");
    const float w = helper->textWidth;
    ASSERT_GT(w, 100.0f);
    EXPECT_TRUE(helper->bNeedScroll);
    EXPECT_TRUE(second->GetSceneObject().IsActiveInHierarchy());
    EXPECT_EQ(X(first), 0.0f);
    EXPECT_EQ(X(second), w);

    engine.RunFrames(10);
    EXPECT_EQ(X(first), -10.0f);
    EXPECT_EQ(X(second), w - 10.0f);

    // Past the first wrap and the second: the copies stay exactly one width apart, in turn.
    const int frames = static_cast<int>(std::ceil(w)) * 3;
    // Frames run one at a time because the gap has to hold on every one of them, including the
    // frame in which a copy jumps from the left end to the right.
    for (int i = 0; i < frames; ++i) {
        engine.RunFrames(1);
        const float a = X(first), b = X(second);
        ASSERT_NEAR(std::fabs(a - b), w, 1e-3f) << "frame " << i;
        // A copy may overshoot the left limit by up to one step of one unit before it wraps, hence
        // the extra 1.
        ASSERT_GE(std::min(a, b), -w - 1.0f);
        ASSERT_LE(std::max(a, b), w + 1e-3f);
    }
}

TEST_F(MovingTextHelperTest, NothingMovesBeforeItIsInitialised) {
    Make(10.0f);
    engine.RunFrames(5);
    EXPECT_EQ(X(first), 0.0f);
    EXPECT_FALSE(helper->bInitDone);
}

}  // namespace
