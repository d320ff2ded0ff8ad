// The story week panel on its own and the one-line fitting of its labels: the tutorial week
// without a difficulty selector whatever the letter case of its id, and texts shortened to their
// box at a character boundary.
#include "menus/FitOneLine.h"
#include "menus/StoryModeData.h"
#include "menus/StorySongElement.h"
#include "menus/StorySongTrack.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace bopper {
namespace {

TEST(StoryWeekPanel, TheTutorialWeekInAnyLetterCaseHidesTheDifficultySelector) {
    Engine engine;
    SceneObject& panel = engine.GetSceneManager().CreateObject("Panel");
    auto& element = panel.AddComponent<StorySongElement>();
    SceneObject& mode = panel.CreateChild("Mode");
    SceneObject& holder = panel.CreateChild("Tracks");
    element._selectModeComponent = &mode;
    element._trackListHolder = &holder;
    element._trackListPrefab = [](SceneObject& parent) {
        SceneObject& row = parent.CreateChild("Row");
        row.AddComponent<RectTransform>();
        return &row.AddComponent<StorySongTrack>();
    };
    const StoryModeData weeks = StoryModeData::FromJson(nlohmann::json::parse(R"({"Data": [
        {"_id": "tutorial", "_title": "a", "_songList": ["x"]},
        {"_id": "TUTORIAL", "_title": "b", "_songList": ["x"]},
        {"_id": "Week1", "_title": "c", "_songList": ["x"]},
        {"_id": "Tutorials", "_title": "d", "_songList": ["x"]}]})"));
    ASSERT_EQ(weeks.Data.size(), 4u);
    const bool shown[] = {false, false, true, true};
    for (std::size_t i = 0; i < weeks.Data.size(); ++i) {
        element.InjectData(weeks.Data[i]);
        EXPECT_EQ(mode.IsActiveSelf(), shown[i]) << weeks.Data[i].id();
        EXPECT_EQ(element.curSongSelectionMode(), SongSelectionMode::easy);
        EXPECT_EQ(panel.Name(), "Element | " + weeks.Data[i].title());
    }
}

// A remote title or song id too long for its label is shortened to one line there; the panel's
// name (the prefix of its log lines) keeps the whole title.
TEST(StoryWeekPanel, LongTitlesAndNamesStayOnOneLine) {
    Engine engine;
    SceneObject& panel = engine.GetSceneManager().CreateObject("Panel");
    auto& element = panel.AddComponent<StorySongElement>();
    SceneObject& title = panel.CreateChild("Title");
    title.AddComponent<RectTransform>().sizeDelta = {310.0f, 80.0f};
    element._title = &title.AddComponent<Text>();
    element._title->fontSize = 50;  // 31 units a character: ten fit
    SceneObject& holder = panel.CreateChild("Tracks");
    element._trackListHolder = &holder;
    element._trackListPrefab = [](SceneObject& parent) {
        SceneObject& row = parent.CreateChild("Row");
        row.AddComponent<RectTransform>();
        auto& track = row.AddComponent<StorySongTrack>();
        SceneObject& name = row.CreateChild("Name");
        name.AddComponent<RectTransform>().sizeDelta = {124.0f, 40.0f};
        track._trackName = &name.AddComponent<Text>();
        track._trackName->fontSize = 20;  // 12.4 units a character: ten fit
        return &track;
    };
    const StoryModeData weeks = StoryModeData::FromJson(nlohmann::json::parse(
        R"({"Data": [{"_id": "w", "_title": "A Very Long Week Title", "_songList": ["ShortSong", "AVeryLongSongId"]}]})"));
    ASSERT_EQ(weeks.Data.size(), 1u);
    element.InjectData(weeks.Data[0]);
    EXPECT_EQ(element._title->text, "A Very Lo\xE2\x80\xA6");
    EXPECT_EQ(panel.Name(), "Element | A Very Long Week Title");
    EXPECT_EQ(element.trackList()[0]->_trackName->text, "ShortSong");
    EXPECT_EQ(element.trackList()[1]->_trackName->text, "AVeryLong\xE2\x80\xA6");
}

TEST(FitOneLine, TextsAreShortenedToTheirBoxAtACharacterBoundary) {
    struct Case {
        const char* text;
        float width;
        const char* expected;
    };
    // At font 10 a character takes 6.2 units: a box of 62 holds ten.
    for (const Case& c : {
             Case{"short", 62.0f, "short"},
             Case{"exactly10!", 62.0f, "exactly10!"},
             Case{"eleven char", 62.0f, "eleven ch\xE2\x80\xA6"},
             Case{"two\nlines", 62.0f, "two lines"},
             // Cut before a space: the space goes too.
             Case{"abcdefgh  xyz", 62.0f, "abcdefgh\xE2\x80\xA6"},
             // Accented letters count once and are never cut in half.
             Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 62.0f,
                  "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x80\xA6"},
             Case{"anything", 0.0f, "\xE2\x80\xA6"},
         })
        EXPECT_EQ(FitOneLine(c.text, c.width, 10), c.expected) << c.text;
}

}  // namespace
}  // namespace bopper
