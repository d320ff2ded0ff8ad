// Single-value assets: change checks, read-only, text reading, key names.
#include "engine/log/Log.h"
#include "variables/EnumAssetT.h"
#include "variables/NumberAssets.h"
#include "variables/VEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace ember::va2 {
namespace {

using bopper::LogCapture;
using bopper::LogLevel;

// Counts the triggers of its event. The listener captures this, so an instance has to stay at the
// address where it was built.
struct Counted {
    VEvent event;
    int calls = 0;
    Counted() {
        event.AddListener(VEvent::Callback::FromCallable(this, nullptr, [this] { ++calls; }));
    }
};

TEST(VAsset, SetReportsOnlyRealChangesUnlessTheCheckIsOff) {
    IntAsset a;
    Counted c;
    a.onChange = &c.event;
    // A new integer asset already holds 0, so setting 0 is no change: the call returns false and
    // nothing is reported.
    EXPECT_FALSE(a.SetValue(0));
    EXPECT_EQ(c.calls, 0);
    EXPECT_TRUE(a.SetValue(5));
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(a.Value(), 5);

    // With the flag off, an equal value counts as a change and is reported. The optional second
    // argument of SetValue replaces the flag for that one call.
    a.check4Changes = false;
    EXPECT_TRUE(a.SetValue(5));
    EXPECT_EQ(c.calls, 2);
    // An explicit override wins over the flag.
    EXPECT_FALSE(a.SetValue(5, true));
    EXPECT_EQ(c.calls, 2);
}

TEST(VAsset, ReadOnlyRefusesChangesAndWarnsOnlyWhenTheValueDiffers) {
    LogCapture log;
    IntAsset a;
    a.SetName("Lives");
    // Writing _value directly bypasses the change check, the read-only guard and the event, which
    // is how a starting value is put in place here.
    a._value = 3;
    a.readOnly = true;
    // The same value is turned down silently. A warning comes only when the refused value would
    // have changed something.
    EXPECT_FALSE(a.SetValue(3));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(a.SetValue(4));
    EXPECT_EQ(a.Value(), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Lives (IntAsset) is [READONLY]\n Failed to change value 3 --> 4"));
}

// Has no equality operator on purpose, so the asset built on it has nothing to compare two values
// with.
struct Plain {
    int x = 0;
};
class PlainAsset : public VAssetT<Plain> {
public:
    std::string_view TypeName() const override { return "PlainAsset"; }
};

// A checked set has to compare the old and new values, and for this type that comparison throws an
// error naming the asset and the type. Passing false skips the comparison, so the same value can
// then be set.
TEST(VAsset, KindWithoutEqualityFailsOnACheckedSet) {
    PlainAsset plain;
    plain.SetName("Tint");
    try {
        plain.SetValue(Plain{1});
        FAIL() << "expected a failure";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "Tint ---> Plain --> Descendant class must override (implement) isEqualT<T, T>");
    }
    EXPECT_TRUE(plain.SetValue(Plain{1}, false));
    EXPECT_EQ(plain.Value().x, 1);
}

TEST(VAsset, ColourComparesByComponentsAndHasNoTextForm) {
    LogCapture log;
    ColorAsset color;
    color.SetName("Tint");
    EXPECT_TRUE(color.SetValue(Color{1, 0, 0, 1}));
    EXPECT_FALSE(color.SetValue(Color{1, 0, 0, 1}));
    // Only the alpha component differs from the value held, and that is enough to count as a
    // change.
    EXPECT_TRUE(color.SetValue(Color{1, 0, 0, 0.5f}));
    EXPECT_FALSE(color.FromJson("{}"));
    EXPECT_EQ(color.Value().a, 0.5f);
    EXPECT_EQ(color.ToJson(), "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// Reading text reports success when the text already matches the value, even on a read-only asset.
// SetValue returns false in that situation, so the two results can't be swapped for each other.
TEST(VAsset, TextReadingOnAReadOnlyAssetKeepsTheValue) {
    LogCapture log;
    IntAsset i;
    i.SetName("Lives");
    i._value = 3;
    i.readOnly = true;
    Counted counted;
    i.onChange = &counted.event;
    EXPECT_FALSE(i.FromJson("4"));
    EXPECT_EQ(i.Value(), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Lives (IntAsset) is [READONLY]\n Failed to change value 3 --> 4"));
    EXPECT_TRUE(i.FromJson("3"));  // already the value: nothing to refuse
    EXPECT_EQ(counted.calls, 0);

    BoolAsset b;
    b.readOnly = true;
    EXPECT_FALSE(b.FromJson("true"));
    EXPECT_FALSE(b.Value());
    StringAsset s;
    s.readOnly = true;
    EXPECT_FALSE(s.FromJson("x"));
    // A string asset starts with no value at all, which is distinct from an empty string, and the
    // refused read leaves it that way.
    EXPECT_FALSE(s.Value().has_value());
}

// Raw values are not converted between number types: 2.5f is refused by an integer asset and not
// truncated to 2, and an integer can't be fetched as a float. A raw value holding nothing is
// refused by the integer but clears the string.
TEST(VAsset, RawValuesOfTheWrongTypeAreConversionFailures) {
    IntAsset i;
    EXPECT_THROW(i.SetRawValue(RawValue(2.5f)), bopper::reflect::ConversionError);
    EXPECT_THROW(i.SetRawValue(RawValue()), bopper::reflect::ConversionError);
    EXPECT_EQ(i.Value(), 0);
    StringAsset s;
    s._value = "x";
    EXPECT_TRUE(s.SetRawValue(RawValue()));  // a reference type accepts none
    EXPECT_FALSE(s.Value().has_value());
    EXPECT_EQ(i.GetValueT<std::int32_t>(), 0);
    EXPECT_THROW(i.GetValueT<float>(), bopper::reflect::ConversionError);
}

// The whole text must be one number with at most one sign, though outer spaces are allowed.
// 2147483648 is one above the largest 32-bit integer and is refused, not clamped. A refused text
// changes and reports nothing.
TEST(VAsset, NumberTextReading) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    for (const Case& c : {Case{"12", true, 12}, Case{" -7 ", true, -7}, Case{"+3", true, 3}, Case{"12x", false, 99},
                          Case{"", false, 99}, Case{"2147483648", false, 99}, Case{"1.5", false, 99},
                          Case{"+-3", false, 99}, Case{"--3", false, 99}}) {
        IntAsset a;
        // Starting at 99, which no case reads, tells a kept value apart from one reset to 0.
        a._value = 99;
        Counted counted;
        a.onChange = &counted.event;
        EXPECT_EQ(a.FromJson(c.text), c.ok) << c.text;
        EXPECT_EQ(a.Value(), c.value) << c.text;
        EXPECT_EQ(counted.calls, c.ok ? 1 : 0) << c.text;
    }
    FloatAsset f;
    EXPECT_TRUE(f.FromJson("0.1"));
    EXPECT_EQ(f.Value(), 0.1f);
    // The float is written in its short form, not with the digits its binary value has beyond 0.1.
    EXPECT_EQ(f.ToJson(), "0.1");
    EXPECT_FALSE(f.FromJson(std::nullopt));
    DoubleAsset d;
    d._value = -2.75;
    EXPECT_EQ(d.intValue(), -2);
    EXPECT_EQ(d.floatValue(), -2.75f);
}

// The fraction is cut toward zero, so -2.9 gives -2 and not -3. Values outside the 32-bit range,
// infinity included, stop at the nearest limit, and a value that is not a number gives 0. A plain
// cast would be undefined for all of these.
TEST(VAsset, NumbersReadAsIntTruncateAndStayInRange) {
    struct Case {
        double value;
        int expected;
    };
    for (const Case& c : {Case{2.9, 2}, Case{-2.9, -2}, Case{3e9, INT32_MAX}, Case{-3e9, INT32_MIN},
                          Case{std::numeric_limits<double>::infinity(), INT32_MAX}, Case{std::nan(""), 0}}) {
        FloatAsset f;
        f._value = static_cast<float>(c.value);
        DoubleAsset d;
        d._value = c.value;
        EXPECT_EQ(f.intValue(), c.expected) << c.value;
        EXPECT_EQ(d.intValue(), c.expected) << c.value;
    }
    IntAsset i;
    i._value = INT32_MAX;
    // Unlike the clamped reads above, stepping past the largest value wraps to the smallest, and
    // stepping back returns to the largest.
    ++i;
    EXPECT_EQ(i.Value(), INT32_MIN);
    --i;
    EXPECT_EQ(i.Value(), INT32_MAX);
}

// A boolean asset refuses none of these texts: what is not recognised as true, including no text,
// reads as false and still returns true.
TEST(VAsset, BoolTextReadingAlwaysReports) {
    struct Case {
        const char* text;
        bool value;
    };
    for (const Case& c : {Case{"TRUE", true}, Case{"1", true}, Case{"true", true}, Case{"yes", false}, Case{"0", false},
                          Case{nullptr, false}}) {
        const char* shown = c.text ? c.text : "(none)";
        BoolAsset b;
        // The asset already holds the value about to be read, so the one report counted below
        // can't come from a change.
        b._value = c.value;
        Counted counted;
        b.onChange = &counted.event;
        // A null pointer has to become an empty optional here, because building a string view from
        // it would be undefined.
        EXPECT_TRUE(b.FromJson(c.text ? std::optional<std::string_view>(c.text) : std::nullopt));
        EXPECT_EQ(b.Value(), c.value) << shown;
        EXPECT_EQ(counted.calls, 1) << "reported even though unchanged: " << shown;
    }
}

// The two guards are independent. With notEmpty an empty text is refused but no text clears the
// value; with notNull no text is refused but an empty text is stored.
TEST(VAsset, StringGuardsAgainstNoneAndEmpty) {
    StringAsset s;
    s._value = "keep";
    s.notEmpty = true;
    EXPECT_FALSE(s.FromJson(""));
    EXPECT_EQ(s.Value(), "keep");
    EXPECT_TRUE(s.FromJson(std::nullopt));
    EXPECT_FALSE(s.Value().has_value());

    StringAsset n;
    n.notNull = true;
    EXPECT_FALSE(n.FromJson(std::nullopt));
    EXPECT_TRUE(n.FromJson(""));
    EXPECT_EQ(n.Value(), "");
}

// Lower-casing covers letters beyond ASCII, and a byte that is not valid UTF-8 passes through
// unchanged. The hex escapes end where they should because neither a dot nor an underscore is a
// hex digit.
TEST(VAsset, KeyNameIsLowerCasedWithDotsReplacedAndCached) {
    struct Case {
        const char* name;
        const char* key;
    };
    for (const Case& c : {Case{"Match.Score", "match_score"}, Case{"ÄRGER.Öl", "ärger_öl"},
                          Case{"BAD\xFF.X", "bad\xFF_x"}, Case{"ΑΒ", "αβ"}}) {
        // Each name needs a new asset, since a key name stays fixed once it has been read, as the
        // rename below shows.
        IntAsset a;
        a.SetName(c.name);
        EXPECT_EQ(a.variableName(), c.key) << c.name;
    }
    IntAsset a;
    a.SetName("Match.Score");
    EXPECT_EQ(a.variableName(), "match_score");
    a.SetName("Other");
    EXPECT_EQ(a.variableName(), "match_score");
}

TEST(VAsset, DebugChangeFormatsOnlyWhenSwitchedOn) {
    LogCapture log;
    IntAsset a;
    a.DebugChange("{0} -> {1}", 1, 2);
    EXPECT_EQ(log.Count(LogLevel::Log), 0);
    a.debugChange = true;
    // Doubled braces stand for single ones, so {{{2}}} becomes {True}. An index without an
    // argument, {3}, and a placeholder that is no index, {x}, stay in the text as they are.
    a.DebugChange("{0} -> {1} {{{2}}} {3} {x}", "old", 2.5f, true);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "old -> 2.5 {True} {3} {x}"));
}

TEST(VAsset, MissingAssetReadsAsTheDefault) {
    const IntAsset* missing = nullptr;
    EXPECT_EQ(ValueOf(missing), 0);
}

enum class Mood { Calm = 0, Angry = 1 };

// The general change event runs first and the event attached to the new value second. Attaching
// another event to a value that already has one has no effect, so "second" is never recorded.
TEST(EnumAsset, TriggersTheEventOfTheNewValueAfterTheChange) {
    EnumAssetT<Mood> mood;
    VEvent calm, angry, second;
    std::vector<std::string> order;
    VEvent change;
    mood.onChange = &change;
    change.AddListener(VEvent::Callback::FromCallable(&change, nullptr, [&] { order.push_back("change"); }));
    angry.AddListener(VEvent::Callback::FromCallable(&angry, nullptr, [&] { order.push_back("angry"); }));
    second.AddListener(VEvent::Callback::FromCallable(&second, nullptr, [&] { order.push_back("second"); }));
    mood.AttachHandler(Mood::Angry, &angry);
    mood.AttachHandler(Mood::Angry, &second);  // the first attachment wins
    mood.SetValue(Mood::Angry);
    EXPECT_EQ(order, (std::vector<std::string>{"change", "angry"}));
    EXPECT_EQ(mood.intValue(), 1);

    bopper::LogCapture log;
    mood.SetName("Mood");
    mood.SetupListener(nullptr, "OnCalm", Mood::Calm, VEvent::Callback(), true);
    EXPECT_TRUE(log.Contains(bopper::LogLevel::Warning, "Mood (EnumAssetT) Event <OnCalm> not yet enabled! "));
}

}  // namespace
}  // namespace ember::va2
