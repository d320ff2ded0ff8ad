// TextField: editing with limits and content types in code points, refused input, focus per engine,
// the end-of-edit events and the caret's blink.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/TextField.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Type = TextField::ContentType;

// Types into, clears, focuses and submits text fields, and compares the strings their change and
// end events append to one list, each prefixed with the field's name. InsertText and Backspace
// need the focus, whereas SetText works without it and SetTextWithoutNotify stays silent. Blur
// publishes an end only if the text was edited since the focus, while Submit publishes one
// regardless and then drops the focus.
class TextFieldTest : public ::testing::Test {
protected:
    LogCapture log;
    // Before the engine: fields still focused at shutdown publish onEndEdit into it.
    std::vector<std::string> events;
    HeadlessPlatform platform;
    Engine engine{platform};
    // Make uses the engine and the event list, so this member has to stay below both.
    TextField& field = Make("PassInput");

    TextField& Make(const char* name) {
        TextField& f = engine.GetSceneManager().CreateObject(name).AddComponent<TextField>();
        Record(f, name);
        return f;
    }
    // The name is captured by value because the callbacks outlive this call and its argument.
    void Record(TextField& f, const std::string& name) {
        f.onValueChanged.Add(Delegate<void(const std::string&)>::FromCallable(
            &f, "changed", [this, name](const std::string& t) { events.push_back(name + " changed " + t); }));
        f.onEndEdit.Add(Delegate<void(const std::string&)>::FromCallable(
            &f, "end", [this, name](const std::string& t) { events.push_back(name + " end " + t); }));
    }
};

// A limit of 0 means no limit. The count is in code points, not bytes: "héllo wörld" counts 11
// though it takes 13 bytes in UTF-8.
struct InsertCase {
    Type type;
    std::size_t limit;
    const char* before;
    const char* typed;
    const char* after;
    std::size_t count;
};

class TextFieldInsertTest : public TextFieldTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(TextFieldInsertTest, KeepsOnlyWhatFitsTheTypeAndTheLimit) {
    const InsertCase& c = GetParam();
    field.contentType = c.type;
    field.characterLimit = c.limit;
    // The starting text is set silently so that the events counted below come from the insertion
    // alone.
    field.SetTextWithoutNotify(c.before);
    ASSERT_TRUE(field.Focus());

    // Wrapping one side in std::string compares the characters; two const char pointers would
    // compare addresses.
    const bool changed = std::string(c.before) != c.after;
    EXPECT_EQ(field.InsertText(c.typed), changed);
    EXPECT_EQ(field.Text(), c.after);
    EXPECT_EQ(field.CharacterCount(), c.count);
    EXPECT_EQ(events.size(), changed ? 1u : 0u);  // one change, however many characters
    // Characters dropped for the type or the limit are normal typing and log nothing, unlike
    // invalid UTF-8.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Characters the type refuses do not use up the limit: with "ab" and a limit of 5, the newline,
// tab and carriage return are dropped and c, d and e still fit. A minus sign counts only at the
// very start, so "-7" typed after "5" adds just the 7. Alphanumeric drops é along with the
// punctuation and the space.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextFieldInsertTest,
    ::testing::Values(InsertCase{Type::Standard, 0, "", "héllo wörld", "héllo wörld", 11},
                      InsertCase{Type::Standard, 3, "", "日本語テキスト", "日本語", 3},
                      InsertCase{Type::Standard, 2, "", "😀😀😀", "😀😀", 2},
                      InsertCase{Type::Standard, 2, "ab", "c", "ab", 2},
                      InsertCase{Type::Standard, 5, "ab", "c\nd\te\r", "abcde", 5},
                      InsertCase{Type::IntegerNumber, 0, "", "-12a3.5", "-1235", 5},
                      InsertCase{Type::IntegerNumber, 0, "5", "-7", "57", 2},
                      InsertCase{Type::Alphanumeric, 0, "", "aZ9_é! x", "aZ9x", 4}));

TEST_F(TextFieldTest, InvalidUtf8IsRefusedWhole) {
    field.SetText("ok");
    field.Focus();
    // Setting "ok" published a change of its own, which would spoil the empty list expected at the
    // end.
    events.clear();
    const char* bad[] = {"a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "x\xFFy", "\x80"};
    for (const char* input : bad) {
        // Without clearing, the warning from the previous input would satisfy this round's check.
        // Good letters beside a bad byte are refused with it, so the text stays "ok" throughout.
        log.Clear();
        EXPECT_FALSE(field.InsertText(input));
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[TextField] | InsertText | PassInput | invalid UTF-8"));
        field.SetText(input);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[TextField] | SetText | PassInput | invalid UTF-8"));
    }
    EXPECT_EQ(field.Text(), "ok");
    EXPECT_THAT(events, IsEmpty());
}

// The three characters take 1, 2 and 4 bytes in UTF-8, yet three presses empty the field. The
// fourth finds nothing to remove, returns false and publishes nothing.
TEST_F(TextFieldTest, BackspaceRemovesWholeCodePoints) {
    field.Focus();
    field.InsertText("aé😀");
    events.clear();
    EXPECT_TRUE(field.Backspace());
    EXPECT_TRUE(field.Backspace());
    EXPECT_TRUE(field.Backspace());
    EXPECT_FALSE(field.Backspace());
    EXPECT_THAT(events, ElementsAre("PassInput changed aé", "PassInput changed a", "PassInput changed "));
    EXPECT_EQ(field.CharacterCount(), 0u);
}

TEST_F(TextFieldTest, EditingNeedsFocusAndAnEditableField) {
    EXPECT_FALSE(field.InsertText("x"));
    field.interactable = false;
    EXPECT_FALSE(field.Focus());
    field.interactable = true;
    ASSERT_TRUE(field.Focus());
    field.InsertText("x");
    field.interactable = false;
    EXPECT_FALSE(field.InsertText("y"));
    EXPECT_FALSE(field.Backspace());
    engine.StepFrame();  // a field made read-only while focused lets go of the focus
    EXPECT_FALSE(field.IsFocused());
    EXPECT_THAT(events, ElementsAre("PassInput changed x", "PassInput end x"));
}

TEST_F(TextFieldTest, OneFocusedFieldPerEngine) {
    TextField& other = Make("Other");
    field.Focus();
    field.InsertText("1234");
    // Taking the focus ends the edit in the first field, which is where "PassInput end 1234" comes
    // from.
    EXPECT_TRUE(other.Focus());
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(TextField::Focused(engine), &other);

    HeadlessPlatform platform2;
    Engine engine2{platform2};
    TextField& elsewhere = engine2.GetSceneManager().CreateObject("Elsewhere").AddComponent<TextField>();
    EXPECT_TRUE(elsewhere.Focus());
    EXPECT_TRUE(other.IsFocused());
    EXPECT_EQ(TextField::Focused(engine2), &elsewhere);

    // Disabling gives up the focus too, but nothing was typed into this field, so no end is
    // published for it.
    other.SetEnabled(false);
    EXPECT_FALSE(other.IsFocused());
    EXPECT_EQ(TextField::Focused(engine), nullptr);
    EXPECT_THAT(events, ElementsAre("PassInput changed 1234", "PassInput end 1234"));
}

TEST_F(TextFieldTest, EndEditIsPublishedOncePerEditing) {
    field.Focus();
    field.Blur();  // nothing changed
    field.Focus();
    // Text set by code is not an edit by the user, so the blur that follows publishes no end.
    field.SetTextWithoutNotify("quiet");
    field.Blur();
    field.Focus();
    field.InsertText("!");
    field.Blur();
    field.Blur();
    field.Focus();
    EXPECT_TRUE(field.Submit());  // a submit confirms even an unchanged text
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(field.Submit());
    field.Focus();
    field.Backspace();
    field.Submit();
    // SetText publishes a change even without focus, but the second call brings the same text and
    // stays silent.
    field.SetText("code");
    field.SetText("code");
    EXPECT_THAT(events, ElementsAre("PassInput changed quiet!", "PassInput end quiet!", "PassInput end quiet!",
                                    "PassInput changed quiet", "PassInput end quiet", "PassInput changed code"));
}

TEST_F(TextFieldTest, CaretBlinksFromTheFocusAndTheLastEdit) {
    // Moves the clock off zero, so a blink measured from engine start instead of from the focus
    // would be more likely to show.
    engine.RunFrames(3);
    const double focusedAt = engine.GetTime().unscaledTime;
    EXPECT_FALSE(field.CaretVisible(focusedAt));
    field.Focus();
    // The caret is shown for half a second and hidden for the next: 1.7 falls 0.7 into its second,
    // so it is hidden. A time before the focus counts as visible.
    const std::pair<double, bool> cases[] = {{0.0, true}, {0.2, true}, {0.49, true}, {0.5, false},
                                             {0.99, false}, {1.0, true}, {1.7, false}, {-1.0, true}};
    for (const auto& [since, visible] : cases) EXPECT_EQ(field.CaretVisible(focusedAt + since), visible) << since;

    engine.RunFrames(45);  // 0.75 s: hidden, until a key shows it again
    const double typedAt = engine.GetTime().unscaledTime;
    EXPECT_FALSE(field.CaretVisible(typedAt));
    field.InsertText("a");
    EXPECT_TRUE(field.CaretVisible(typedAt));
    // The edit restarts the blink, so 0.6 s later is the hidden half. Counted from the focus it
    // would be 1.35 s, which is a visible moment.
    EXPECT_FALSE(field.CaretVisible(typedAt + 0.6));
}

}  // namespace
}  // namespace bopper
