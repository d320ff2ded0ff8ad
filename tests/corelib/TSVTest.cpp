// The tab-separated table reader: line and cell splitting, the reused line record, the typed
// cell readers with their fallbacks, header-driven records, and one-line typed reads.
#include "AllocationCounter.h"
#include "corelib/TSV.h"
#include "corelib/Vlm.h"
#include "engine/log/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace com::vellum {
namespace {

using bopper::LogCapture;
using bopper::LogLevel;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Every line of a text as its cells' texts.
std::vector<std::vector<std::string>> Cells(std::string_view text, char separator = TSV::TAB) {
    std::vector<std::vector<std::string>> lines;
    for (const TSV::TSVLineInfo& line :
         TSV::Tokenize(text, 0, static_cast<int>(text.size()), separator)) {
        // The cells are copied into strings of their own because the line record is overwritten
        // when the loop moves on.
        std::vector<std::string> cells;
        // Counts to nTokens and not to tokens.size(), which can include records left from a longer
        // line.
        for (int k = 0; k < line.nTokens; ++k) cells.emplace_back(line.Cell(k));
        lines.push_back(std::move(cells));
    }
    return lines;
}

// Opened in binary mode so that carriage returns reach the tokenizer unchanged on every platform.
// A file that cannot be opened gives an empty string, which then shows up as a wrong record count
// in the test that asked for it.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::filesystem::path(BOPPER_FIXTURES) / "tsv" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
// The outer list of lines holds the expected lines, the inner ones their cells.
struct TokenizeCase {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> lines;
};

class TokenizeTest : public ::testing::TestWithParam<TokenizeCase> {};

TEST_P(TokenizeTest, SplitsLinesAndCells) { EXPECT_EQ(Cells(GetParam().text), GetParam().lines); }

// Two rules explain these cases. A run of line breaks in any mix counts as one, so blank lines
// never come out, even at the start or end. A tab always opens another cell, so the three tabs of
// "\t\tx\t" make four cells and "a\t" ends in an empty one. Quotes, hash signs and spaces are
// plain text.
INSTANTIATE_TEST_SUITE_P(
    Texts, TokenizeTest,
    ::testing::Values(
        TokenizeCase{"TwoCellsNoBreak", "a\tb", {{"a", "b"}}},
        TokenizeCase{"TwoCellsFinalLineFeed", "a\tb\n", {{"a", "b"}}},
        TokenizeCase{"FinalTabGivesEmptyCell", "a\t", {{"a", ""}}},
        TokenizeCase{"CrLfCrLfIsOneBreak", "a\r\n\r\nb", {{"a"}, {"b"}}},
        TokenizeCase{"TwoFinalLineFeeds", "a\n\n", {{"a"}}},
        TokenizeCase{"LoneCrBreaks", "a\rb\tc", {{"a"}, {"b", "c"}}},
        TokenizeCase{"EmptyCellsKept", "\t\tx\t", {{"", "", "x", ""}}},
        TokenizeCase{"SingleCharacter", "x", {{"x"}}},
        TokenizeCase{"NoQuotingOrComments", "\"a\tb\"\t#c", {{"\"a", "b\"", "#c"}}},
        TokenizeCase{"LeadingBreaksSkipped", "\n\r\na\tb\nc", {{"a", "b"}, {"c"}}},
        TokenizeCase{"OnlyBreaks", "\r\n\n", {}},
        TokenizeCase{"SpacesAreText", " a \t b ", {{" a ", " b "}}}),
    [](const ::testing::TestParamInfo<TokenizeCase>& info) { return std::string(info.param.name); });

// A blank line uses up no number: "x\ty" gets index 1 although an empty line stands before it, so
// the index is not a row number in the source text.
TEST(TSVTokenize, NumbersOnlyTheLinesItYields) {
    std::vector<int> indices;
    std::vector<std::string> texts;
    for (const auto& line : TSV::Tokenize("h1\th2\r\n\r\nx\ty\n\nz\n")) {
        indices.push_back(line.lineIndex);
        texts.emplace_back(line.ReadLine());
    }
    EXPECT_THAT(indices, ElementsAre(0, 1, 2));
    EXPECT_THAT(texts, ElementsAre("h1\th2", "x\ty", "z"));
}

// There is no break after the last cell here, so the line is closed by the end of the text and its
// last character must not be dropped with a terminator that isn't there.
TEST(TSVTokenize, TheLineTextKeepsTheTextsFinalCharacter) {
    auto lines = TSV::Tokenize("ab\tcd");
    auto it = lines.begin();
    ASSERT_NE(it, lines.end());
    EXPECT_EQ(it->ReadLine(), "ab\tcd");
    // The parts are the line's index, its number of cells and its text.
    EXPECT_EQ(it->ToString(), "0 | 2 | <ab\tcd>");
}

TEST(TSVTokenize, AnEmptyTextWarnsAndGivesNoLine) {
    // Has to exist before the call, as it can only hold what is logged during its lifetime.
    LogCapture log;
    EXPECT_TRUE(Cells("").empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Invalid TSV - should not be null or empty!"));
}

// The end argument is the index just past the last character, and positions count from the start
// of the whole text. This lets one cell be split again in place, with another separator and
// without copying it out.
TEST(TSVTokenize, ASubRangeEndsAtItsTerminator) {
    const std::string text = "x\t1,2,3\ty";
    // The cell "1,2,3" is [2, 7); its terminator (the tab at 7) ends the range.
    std::vector<std::string> items;
    for (const auto& line : TSV::Tokenize(text, 2, 7, ','))
        for (int k = 0; k < line.nTokens; ++k) items.emplace_back(line.Cell(k));
    EXPECT_THAT(items, ElementsAre("1", "2", "3"));
}

// Compare "a\t" as a whole text, where the tab lies inside the range and does open an empty cell.
// Here the range stops in front of the comma, so only "a" and "b" exist.
TEST(TSVTokenize, ASeparatorAsTheRangesTerminatorOpensNoCell) {
    // The comma at 3 ends the range [0, 3]; no empty cell appears beyond it.
    std::vector<std::string> items;
    for (const auto& line : TSV::Tokenize("a,b,c", 0, 3, ',')) {
        for (int k = 0; k < line.nTokens; ++k) items.emplace_back(line.Cell(k));
        EXPECT_EQ(line.ReadLine(), "a,b");
    }
    EXPECT_THAT(items, ElementsAre("a", "b"));
}

TEST(TSVTokenize, AStartAtOrBeyondTheEndGivesNothing) {
    int lines = 0;
    // The comparison is true for any line, so this counts the lines yielded. The start equals the
    // text's length, and the end of 10 lies beyond it.
    for (const auto& line : TSV::Tokenize("abc", 3, 10, TSV::TAB)) lines += line.nTokens >= 0;
    // A negative start is not moved up to 0, even though the end is inside the text: the range is
    // simply empty.
    for (const auto& line : TSV::Tokenize("abc", -1, 2, TSV::TAB)) lines += line.nTokens >= 0;
    EXPECT_EQ(lines, 0);
}

// All three lines come out at the same address. A caller that keeps a reference past its turn of
// the loop will find a later line in it, so anything needed afterwards must be copied.
TEST(TSVTokenize, ReusesOneLineRecord) {
    const TSV::TSVLineInfo* first = nullptr;
    std::vector<const TSV::TSVLineInfo*> seen;
    for (const auto& line : TSV::Tokenize("a\tb\tc\nd\ne\tf")) {
        if (!first) first = &line;
        seen.push_back(&line);
    }
    EXPECT_THAT(seen, ElementsAre(first, first, first));
}

TEST(TSVTokenize, AShortLineAfterALongOneReadsNothingOfTheLongOne) {
    std::vector<std::string> strings;
    std::vector<int> ints;
    std::vector<bool> bools;
    for (const auto& line : TSV::Tokenize("1\t2\t3\ttrue\n4\n")) {
        // The first line is there only to grow the shared record to four cells, with "3" and
        // "true" in the places that are read below.
        if (line.lineIndex == 0) continue;
        EXPECT_EQ(line.nTokens, 1);
        EXPECT_GE(line.tokens.size(), 4u);  // left over from the longer line
        // Index 2 lies outside this line, and then the text is empty and not "fb"; the string
        // fallback is for a cell that exists but is empty. The number and bool readers do return
        // their fallback outside the line.
        strings.push_back(line.ReadString(2, true, "fb", false));
        ints.push_back(line.ReadInt(2, -1));
        // The old cell at this place held "true", so a read that went by the record's size and not
        // by nTokens would return true here.
        bools.push_back(line.ReadBool(3, false));
        ints.push_back(line.ReadInt(-1, -7));  // a negative index is outside the line as well
        EXPECT_EQ(line.Cell(3), "");
    }
    EXPECT_THAT(strings, ElementsAre(""));
    EXPECT_THAT(ints, ElementsAre(-1, -7));
    EXPECT_THAT(bools, ElementsAre(false));
}

TEST(TSVTokenize, StopsWhereTheCallerStops) {
    // Lazy: a caller that breaks out early never pays for the rest (nor sees it).
    std::string text;
    for (int i = 0; i < 1000; ++i) text += std::to_string(i) + "\n";
    int read = 0;
    for (const auto& line : TSV::Tokenize(text)) {
        if (line.lineIndex == 2) break;
        ++read;
    }
    EXPECT_EQ(read, 2);
}

// One line of cells for the readers.
class CellReaders : public ::testing::Test {
protected:
    // Hands the first line of the text to f. Further lines are ignored, so a test puts all its
    // cells in one line.
    template <class F>
    void OnLine(const std::string& text, F&& f) {
        // The line reads from the text it was split from, so the text is kept in the fixture while
        // f runs.
        _text = text;
        // Without this flag, a text that yields no line would pass quietly, because the checks
        // inside f would never run.
        bool ran = false;
        for (const auto& line : TSV::Tokenize(_text)) {
            f(line);
            ran = true;
            break;
        }
        ASSERT_TRUE(ran);
    }
    std::string _text;
};

// The arguments are cell index, trim, fallback and cache. Whether a cell is empty is decided after
// trimming: the three spaces of cell 1 give "fb" when trimmed but are returned as they are when
// not. The text has six cells, 0 to 5.
TEST_F(CellReaders, ReadStringTrimsSpacesOnlyAndFallsBackWhenEmpty) {
    OnLine("  x  \t   \t\t\tx\t", [](const TSV::TSVLineInfo& line) {
        EXPECT_EQ(line.ReadString(0, true), "x");
        EXPECT_EQ(line.ReadString(0, false), "  x  ");
        EXPECT_EQ(line.ReadString(1, true, "fb"), "fb");
        EXPECT_EQ(line.ReadString(1, false, "fb"), "   ");
        EXPECT_EQ(line.ReadString(2, true, "fb"), "fb");
        EXPECT_EQ(line.ReadString(2, true), "");
        EXPECT_EQ(line.ReadString(5, true, "fb"), "fb");   // the empty last cell
        EXPECT_EQ(line.ReadString(6, true, "fb"), "");     // beyond the cells
    });
    // A vertical tab is white space but not a space, so trimming leaves it on.
    OnLine("a\v\t", [](const TSV::TSVLineInfo& line) { EXPECT_EQ(line.ReadString(0, true), "a\v"); });
}

TEST_F(CellReaders, ReadStringWithTheCacheSharesOneText) {
    OnLine("enemy_01\tenemy_01\t123abc", [](const TSV::TSVLineInfo& line) {
        EXPECT_EQ(line.ReadString(0, true, std::nullopt, true), "enemy_01");
        // Taken after the first read, so that only later additions show. The cache is shared by
        // the process, and its total may depend on what ran before.
        const std::size_t cached = CachedString::allCached().size();
        EXPECT_EQ(line.ReadString(1, true, std::nullopt, true), "enemy_01");
        EXPECT_EQ(CachedString::allCached().size(), cached);  // found again, not added
        EXPECT_EQ(line.ReadString(2, true, std::nullopt, true), "123abc");
        EXPECT_EQ(CachedString::allCached().size(), cached);  // starts with a digit: not interned
    });
}

// None of the cells spells -99, so that result can only be the fallback.
struct IntCase {
    const char* cell;
    std::int32_t expected;  // -99 is the fallback
};

class ReadIntTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(ReadIntTest, ReadsTheNumberSyntax) {
    // The cell sits between two others so that an empty one still belongs to a line; an empty text
    // alone would yield no line and check nothing.
    const std::string text = std::string("x\t") + GetParam().cell + "\ty";
    for (const auto& line : TSV::Tokenize(text)) EXPECT_EQ(line.ReadInt(1, -99), GetParam().expected) << GetParam().cell;
}

// Commas are skipped once a digit has been read, so "5," is 5 but ",5" fails, as does a comma
// after the point. Fractions and exponents are accepted if the value comes out whole: "1.5e1" is
// 15, while "125e-1" is 12.5 and falls back. Zero stays zero under any exponent. The lowest int is
// written as a subtraction because the literal 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Cells, ReadIntTest,
                         ::testing::Values(IntCase{"42", 42}, IntCase{"1,000", 1000}, IntCase{"12.0", 12},
                                           IntCase{"12.5", -99}, IntCase{" -7 ", -7}, IntCase{"+3", 3},
                                           IntCase{"1e3", 1000}, IntCase{"1.5e1", 15}, IntCase{"125e-1", -99},
                                           IntCase{"2147483647", 2147483647}, IntCase{"2147483648", -99},
                                           IntCase{"-2147483648", -2147483647 - 1}, IntCase{",5", -99},
                                           IntCase{"5,", 5}, IntCase{"1.0,0", -99}, IntCase{"", -99},
                                           IntCase{"abc", -99}, IntCase{"0x10", -99}, IntCase{"- 1", -99},
                                           IntCase{"1e", -99}, IntCase{".0", 0}, IntCase{".", -99},
                                           IntCase{"0e999999999999", 0}, IntCase{"1e999999999999", -99}));

struct FloatCase {
    const char* cell;
    double expected;  // -99 is the fallback
};

class ReadDoubleTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ReadDoubleTest, ReadsTheNumberSyntaxCultureIndependently) {
    // An empty cell needs a line to stand in; the text lives while its lines are read.
    const std::string text = *GetParam().cell ? GetParam().cell : "\t";
    for (const auto& line : TSV::Tokenize(text)) {
        // Compared exactly, so the reader must arrive at the very double that the compiler makes
        // of the same number, 0.001 included.
        EXPECT_EQ(line.ReadDouble(0, -99), GetParam().expected) << GetParam().cell;
        EXPECT_EQ(line.ReadFloat(0, -99), static_cast<float>(GetParam().expected)) << GetParam().cell;
    }
}

// A comma only groups digits, so "1,5" is 15 and never one and a half, whatever the system's
// locale. A value too small for a double becomes 0, but one too large falls back. Digits may be
// missing on one side of the point, as in "2." and "-.25".
INSTANTIATE_TEST_SUITE_P(Cells, ReadDoubleTest,
                         ::testing::Values(FloatCase{"1.5", 1.5}, FloatCase{"1,234.5", 1234.5}, FloatCase{"-.25", -0.25},
                                           FloatCase{"2.", 2.0}, FloatCase{"1e-3", 0.001}, FloatCase{" 3E+2 ", 300.0},
                                           FloatCase{"1,5", 15.0}, FloatCase{"1.2.3", -99}, FloatCase{"", -99},
                                           FloatCase{"NaN", -99}, FloatCase{"1e-9999", 0.0}, FloatCase{"1e9999", -99},
                                           FloatCase{"0x1p3", -99}, FloatCase{"\t", -99}));

// Each type is tried at its upper limit, and for the widest one also one step beyond. A value that
// does not fit gives the fallback and does not wrap: "-1" is no uint, and 4294967295 read as an
// int gives 9, not -1. "-0" is accepted because its value is 0.
TEST_F(CellReaders, UnsignedAndLongReaders) {
    OnLine("4294967295\t-1\t-0\t9223372036854775807\t18446744073709551615\t18446744073709551616",
           [](const TSV::TSVLineInfo& line) {
               EXPECT_EQ(line.ReadUint(0, 9), 4294967295u);
               EXPECT_EQ(line.ReadUint(1, 9), 9u);
               EXPECT_EQ(line.ReadUint(2, 9), 0u);
               EXPECT_EQ(line.ReadLong(3, 9), INT64_MAX);
               EXPECT_EQ(line.ReadUlong(4, 9), UINT64_MAX);
               EXPECT_EQ(line.ReadUlong(5, 9), 9u);
               EXPECT_EQ(line.ReadInt(0, 9), 9);
           });
}

TEST_F(CellReaders, ReadBoolTakesExactlyItsSixWords) {
    OnLine("1\ttrue\tT\t0\tfalse\tF\tTrue\tt\tyes\t", [](const TSV::TSVLineInfo& line) {
        // The fallback passed is the opposite of the expected value, here and in the next loop, so
        // a word that was not recognised would fail the check.
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(line.ReadBool(k, false)) << k;
        for (int k = 3; k < 6; ++k) EXPECT_FALSE(line.ReadBool(k, true)) << k;
        // "True", "t", "yes" and the empty cell follow the fallback whichever it is. Case matters:
        // "T" is one of the words, "t" is not.
        for (int k = 6; k < 10; ++k) {
            EXPECT_TRUE(line.ReadBool(k, true)) << k;
            EXPECT_FALSE(line.ReadBool(k, false)) << k;
        }
    });
}

// The names count from zero, so the cell "1" means TSV2. Names must match in case, which is why
// "tsv2" fails.
TEST_F(CellReaders, ReadEnumByNameOrNumberWarnsOnAnythingElse) {
    LogCapture log;
    OnLine("TSV3\t1\t\tTSV9\ttsv2", [](const TSV::TSVLineInfo& line) {
        EXPECT_EQ(line.ReadEnum<TSV::EnumTSV>(0), TSV::EnumTSV::TSV3);
        EXPECT_EQ(line.ReadEnum<TSV::EnumTSV>(1), TSV::EnumTSV::TSV2);
        EXPECT_EQ(line.ReadEnum<TSV::EnumTSV>(2), TSV::EnumTSV::TSV1);
        EXPECT_EQ(line.ReadEnum<TSV::EnumTSV>(3), TSV::EnumTSV::TSV1);
        EXPECT_EQ(line.ReadEnum<TSV::EnumTSV>(4), TSV::EnumTSV::TSV1);
    });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ReadEnum Failed: com::vellum::TSV::EnumTSV : <TSV9>"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ReadEnum Failed: com::vellum::TSV::EnumTSV : <tsv2>"));
    // Exactly two: the empty cell also gives TSV1, but without a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// The number of items decides first: "1,2,3" read as a Vector2 gives the whole fallback, not its
// first two numbers. Only when the count is right are items judged one by one, and then a bad one
// becomes 0 while its neighbour is kept.
TEST_F(CellReaders, VectorsTakeExactlyTheirCountOfItems) {
    LogCapture log;
    OnLine("1,2\t1,2,3\t 4 , 5 \t1,x\t1,2,3,4\t\t7", [](const TSV::TSVLineInfo& line) {
        const bopper::Vector2 fb{-1, -1};
        EXPECT_EQ(line.ReadVector2(0, fb), (bopper::Vector2{1, 2}));
        EXPECT_EQ(line.ReadVector2(1, fb), fb);
        EXPECT_EQ(line.ReadVector2(2, fb), (bopper::Vector2{4, 5}));
        EXPECT_EQ(line.ReadVector2(3, fb), (bopper::Vector2{1, 0}));  // an item that does not parse reads 0
        EXPECT_EQ(line.ReadVector3(1, {}), (bopper::Vector3{1, 2, 3}));
        EXPECT_EQ(line.ReadVector3(0, {9, 9, 9}), (bopper::Vector3{9, 9, 9}));
        EXPECT_EQ(line.ReadVector4(4, {}), (bopper::Vector4{1, 2, 3, 4}));
        EXPECT_EQ(line.ReadVector2(5, fb), fb);
        EXPECT_EQ(line.ReadVector2(6, fb), fb);
        EXPECT_EQ(line.ReadVector2(9, fb), fb);
    });
    EXPECT_TRUE(log.Contains(LogLevel::Log, "<1> | <2>"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "<4> | <5>"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "<7> | <>"));
    // The calls that return the fallback are counted too, even the one for cell 9, which the line
    // does not have. The Vector3 and Vector4 readers add no such line.
    EXPECT_EQ(log.Count(LogLevel::Log), 7);  // one line per ReadVector2
}

// The cell is split again at its commas and the result is passed to the callback as a line, so the
// usual cell readers work on the items. "x,,y" has three of them, the middle one empty.
TEST_F(CellReaders, ReadCSVArrayHandsTheCellsItemsAsOneLine) {
    OnLine("a\tx,,y\tz", [](const TSV::TSVLineInfo& line) {
        auto items = line.ReadCSVArray<std::vector<std::string>>(
            1,
            [](const TSV::TSVLineInfo& csv) {
                std::vector<std::string> out;
                for (int k = 0; k < csv.nTokens; ++k) out.push_back(csv.ReadString(k, false));
                return out;
            },
            {"default"});
        EXPECT_THAT(items, ElementsAre("x", "", "y"));
        // The line has no cell 7, so the callback is not run at all; had it been, "called" would
        // come back instead of the default.
        auto none = line.ReadCSVArray<std::vector<std::string>>(
            7, [](const TSV::TSVLineInfo&) { return std::vector<std::string>{"called"}; }, {"default"});
        EXPECT_THAT(none, ElementsAre("default"));
    });
}

// In the short form each digit is doubled, so the 8 of "#0f08" means hexadecimal 88, which is 136
// of 255. Without alpha digits the colour is opaque. Five digits match no form and give the
// fallback, whose halves equal none of the accepted results.
TEST_F(CellReaders, ReadColorTakesTheHtmlForms) {
    OnLine("#FF0000\t#0f08\tteal\t#12345\tnope\t#00000080", [](const TSV::TSVLineInfo& line) {
        const bopper::Color fb{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(line.ReadColor(0, fb), (bopper::Color{1, 0, 0, 1}));
        EXPECT_EQ(line.ReadColor(1, fb), (bopper::Color{0, 1, 0, 136 / 255.0f}));
        EXPECT_EQ(line.ReadColor(2, fb), (bopper::Color{0, 128 / 255.0f, 128 / 255.0f, 1}));
        EXPECT_EQ(line.ReadColor(3, fb), fb);
        EXPECT_EQ(line.ReadColor(4, fb), fb);
        EXPECT_EQ(line.ReadColor(5, fb), (bopper::Color{0, 0, 0, 128 / 255.0f}));
    });
}

TEST_F(CellReaders, ACellOfMoreThan1023CharactersFailsTheNumberReaders) {
    const std::string ok(1023, '1'), tooLong(1024, '1');
    OnLine(ok + "\t" + tooLong, [&](const TSV::TSVLineInfo& line) {
        EXPECT_EQ(line.ReadInt(0, 5), 5);  // read, and too big for an int
        // Reading the cell as text has no such limit; it applies to the readers that parse.
        EXPECT_EQ(line.ReadString(1, false).size(), 1024u);
        // Caught by hand because the message is checked as well as the type of the exception.
        try {
            line.ReadInt(1, 0);
            ADD_FAILURE() << "no failure";
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "Invalid tempString.TempSlice length 1024 > MaxSize = 1024");
        }
        EXPECT_THROW(line.ReadBool(1, false), std::out_of_range);
        EXPECT_THROW(line.ReadColor(1, {}), std::out_of_range);
    });
}

// The type is chosen at run time and the result comes back boxed, so Unbox has to name the same
// type that was asked for. Cell 1 is read once as 32 and once as 64 bits to show that the request
// decides, not the cell.
TEST_F(CellReaders, ReadByTypeBoxesTheCell) {
    LogCapture log;
    OnLine(" txt \t12\t1.5\ttrue\t1,2\tTSV2\t1\t#FFFFFF\tbad", [](const TSV::TSVLineInfo& line) {
        using bopper::reflect::Unbox;
        EXPECT_EQ(Unbox<std::string>(line.Read(0, typeid(std::string))), "txt");
        EXPECT_EQ(Unbox<std::int32_t>(line.Read(1, typeid(std::int32_t))), 12);
        EXPECT_EQ(Unbox<float>(line.Read(2, typeid(float))), 1.5f);
        EXPECT_EQ(Unbox<bool>(line.Read(3, typeid(bool))), true);
        EXPECT_EQ(Unbox<bopper::Vector2>(line.Read(4, typeid(bopper::Vector2))), (bopper::Vector2{1, 2}));
        EXPECT_EQ(Unbox<TSV::EnumTSV>(line.Read(5, typeid(TSV::EnumTSV))), TSV::EnumTSV::TSV2);
        EXPECT_EQ(Unbox<TSV::EnumTSV>(line.Read(6, typeid(TSV::EnumTSV))), TSV::EnumTSV::TSV2);
        EXPECT_EQ(Unbox<bopper::Color>(line.Read(7, typeid(bopper::Color))), bopper::Color::White());
        EXPECT_EQ(Unbox<std::int64_t>(line.Read(1, typeid(std::int64_t))), 12);
        // Stricter than ReadEnum, which would warn and return a value for the same cell.
        EXPECT_THROW(line.Read(8, typeid(TSV::EnumTSV)), std::invalid_argument);
        // A type without a reader does not throw: the box comes back empty and a warning is
        // logged.
        EXPECT_TRUE(std::holds_alternative<std::monostate>(line.Read(0, typeid(std::vector<int>))));
    });
    // Matched only in part, as the type's full name goes on after this point.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Unsupported type: std::vector<int"));
}

// The arguments come in pairs, a variable and the cell it is read from. Every variable is written
// even when its cell fails, so old values do not survive.
TEST_F(CellReaders, MultiValueReadersFillTheirPairsInOrder) {
    OnLine("1.5\t2\t x \t4\t5\t6\t7\t8\t9\t10", [](const TSV::TSVLineInfo& line) {
        float a = -1, b = -1;
        // The line has ten cells, so index 12 is outside it and b goes from -1 to 0.
        line.ReadFloats(a, 0, b, 12);
        EXPECT_EQ(a, 1.5f);
        EXPECT_EQ(b, 0.0f);
        int i[10];
        line.ReadInts(i[0], 0, i[1], 1, i[2], 2, i[3], 3, i[4], 4, i[5], 5, i[6], 6, i[7], 7, i[8], 8, i[9], 9);
        // The two zeros come from "1.5", which is no whole number, and from " x ".
        EXPECT_THAT(i, ElementsAre(0, 2, 0, 4, 5, 6, 7, 8, 9, 10));
        std::string s, t;
        // Cells may be named in any order, and the text arrives trimmed.
        line.ReadStrings(s, 2, t, 1);
        EXPECT_EQ(s, "x");
        EXPECT_EQ(t, "2");
    });
}

TEST_F(CellReaders, LogTokensWritesEachTrimmedCell) {
    LogCapture log;
    OnLine(" a \tb", [](const TSV::TSVLineInfo& line) { line.LogTokens(); });
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Token 0: <a>"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Token 1: <b>"));
}

TEST_F(CellReaders, NumberCellsAllocateNothing) {
    OnLine("12\t1,234.5\ttrue\t3,4\tTSV2\t#FFF", [](const TSV::TSVLineInfo& line) {
        // One call of each kind of reader, summed up so that a wrong result shows as well as an
        // allocation.
        auto readAll = [&line] {
            return line.ReadInt(0) + static_cast<int>(line.ReadDouble(1)) + line.ReadBool(2) +
                   static_cast<int>(line.ReadVector3(3, {}).x) + static_cast<int>(line.ReadEnum<TSV::EnumTSV>(4)) +
                   static_cast<int>(line.ReadColor(5).r);
        };
        readAll();  // the first comma list of the thread makes the cell records all later ones reuse
        testing::StartCountingAllocations();
        const int sum = readAll();
        // Counting stops before the sum is compared, so that only the readers' own work is
        // counted.
        EXPECT_EQ(testing::StopCountingAllocations(), 0u);
        // The 0 stands for the Vector3: "3,4" has two items and not three, so the fallback's x is
        // used. The last 1 is the red of "#FFF".
        EXPECT_EQ(sum, 12 + 1234 + 1 + 0 + 1 + 1);
    });
}

TEST(TSVTokenize, LinesAfterTheLongestAllocateNothing) {
    const std::string text = "a\tb\tc\td\n1\t2\n3\t4\t5\n6";
    int lines = 0;
    auto range = TSV::Tokenize(text);
    // Getting the first line happens before counting starts. No later line has more than its four
    // cells, so the record never has to grow again.
    auto it = range.begin();  // the first (longest) line makes the cell records
    testing::StartCountingAllocations();
    // The first cell, "a", is no number. It is counted through ReadInt's default, which must not
    // be negative for the total to reach 4.
    for (; it != range.end(); ++it) lines += it->ReadInt(0) >= 0;
    EXPECT_EQ(testing::StopCountingAllocations(), 0u);
    EXPECT_EQ(lines, 4);
}

// ---- header-driven records ----

TEST(TSVParse, ReadsTheFieldsTheHeaderNames) {
    LogCapture log;
    const auto records = TSV::Parse<TSV::TSVData>(Fixture("data.tsv"));
    // Stops the test on a wrong count, since the records are indexed below.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].floatValue, 1.5f);
    EXPECT_EQ(records[0].intValue, 1000);
    EXPECT_EQ(records[0].stringValue, "first");
    EXPECT_EQ(records[0].vector2Value, (bopper::Vector2{1, 2}));
    EXPECT_EQ(records[0].vector3Value, (bopper::Vector3{1, 2, 3}));
    EXPECT_EQ(records[0].enumValue, TSV::EnumTSV::TSV3);
    EXPECT_EQ(records[1].stringValue, "");  // the empty cell
    EXPECT_EQ(records[1].enumValue, TSV::EnumTSV::TSV2);
    EXPECT_EQ(records[2].intValue, 0);       // a short line: the missing cells read as empty
    EXPECT_EQ(records[2].stringValue, "");
}

// Field names are matched with their case, so "IntValue" is not intValue, and the 6 beneath it
// does not replace the 5. A field that no column names keeps its initial value.
TEST(TSVParse, AHeaderCellThatNamesNoFieldLeavesItsColumnUnread) {
    const auto records = TSV::Parse<TSV::TSVData>("intValue\tIntValue\tnothing\n5\t6\t7\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].intValue, 5);
    EXPECT_EQ(records[0].floatValue, 0.0f);
}

// The whole Parse call ends with the exception, so one bad name gives the caller no records at
// all.
TEST(TSVParse, AnEnumerationCellThatIsNoNameFails) {
    EXPECT_THROW(TSV::Parse<TSV::TSVData>("enumValue\nTSV7\n"), std::invalid_argument);
}

// The first record has an enum cell that is empty, the second line ends before that column.
// Neither counts as a bad name, and both give the enumerator of value zero.
TEST(TSVParse, AnEmptyOrMissingEnumerationCellReadsAsZero) {
    const auto records = TSV::Parse<TSV::TSVData>("intValue\tenumValue\n1\t\n2\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].enumValue, TSV::EnumTSV::TSV1);
    EXPECT_EQ(records[1].enumValue, TSV::EnumTSV::TSV1);
}

// A record of this kind takes its cells by position and not by header name, so its column order is
// fixed in FromTSVLine. It must copy what it needs, because the line passed in is reused for the
// next record.
struct Row : TSV::ITSVLine {
    std::string id;
    int count = 0;
    void FromTSVLine(const TSV::TSVLineInfo& line) override {
        id = line.ReadString(0, true, std::nullopt, false);
        // -1 marks a count that could not be read, which keeps it apart from the 0 of a new Row.
        count = line.ReadInt(1, -1);
    }
};

// The header line is dropped although its names are not used. The blank line between the rows
// makes no record, and "x" is no number, so the second count is -1.
TEST(TSVParse, RecordsThatReadThemselvesSkipTheHeader) {
    const auto rows = TSV::Parse<Row>("id\tcount\r\na\t1\r\n\r\nb\tx\r\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, "a");
    EXPECT_EQ(rows[0].count, 1);
    EXPECT_EQ(rows[1].id, "b");
    EXPECT_EQ(rows[1].count, -1);
}

// A line carries five of the fields in a fixed order and no vector3Value, and Read takes them by
// position, without a header. The fractions used are exact in binary, so they can be compared for
// equality after the trip through text.
TEST(TSVData, ALineItWritesReadsBack) {
    TSV::TSVData d;
    d.floatValue = 2.25f;
    d.intValue = -3;
    d.stringValue = "word";
    d.vector2Value = {0.5f, -1};
    d.enumValue = TSV::EnumTSV::TSV2;
    const std::string line = d.ToTSV();
    EXPECT_EQ(line, "2.25\t-3\tword\t0.5,-1\tTSV2");
    LogCapture log;
    TSV::TSVData back;
    for (const auto& l : TSV::Tokenize(line)) back.Read(l);
    EXPECT_EQ(back.floatValue, d.floatValue);
    EXPECT_EQ(back.intValue, d.intValue);
    EXPECT_EQ(back.stringValue, d.stringValue);
    EXPECT_EQ(back.vector2Value, d.vector2Value);
    EXPECT_EQ(back.enumValue, d.enumValue);
}

// This applies to Read on a single line. Header-driven Parse leaves the text of an empty cell
// empty, so the two ways of filling a TSVData differ here.
TEST(TSVData, AnEmptyTextCellTakesTheDefaultText) {
    LogCapture log;
    TSV::TSVData d;
    for (const auto& l : TSV::Tokenize("1\t2\t\t3,4\tTSV1")) d.Read(l);
    EXPECT_EQ(d.stringValue, "default-string-value");
}

// ---- one cell from a position ----

TEST(TSVParseField, MovesPastEachCellAndEndsTheLineAtABreak) {
    const std::string text = "5\t6\n7";
    int at = 0, v = 0;
    EXPECT_TRUE(TSV::ParseField(text, at, v));
    EXPECT_EQ(v, 5);
    // The position moves past the tab as well, so it already stands on the next cell.
    EXPECT_EQ(at, 2);
    EXPECT_TRUE(TSV::ParseField(text, at, v));
    EXPECT_EQ(v, 6);
    // The text has 5 characters, and 6 is one more than that. This sets an ended line apart from
    // position 5, where an empty last cell could still be read. The "7" after the break is never
    // reached.
    EXPECT_EQ(at, 6);  // beyond the text: the line has ended
    EXPECT_FALSE(TSV::ParseField(text, at, v));
    EXPECT_EQ(v, 6);   // untouched
}

TEST(TSVParseField, AtTheEndReadsAnEmptyCell) {
    const std::string text = "ab";
    // Equal to the text's length, which still counts as a cell, unlike a position beyond it.
    int at = 2;
    std::string s = "x";
    EXPECT_TRUE(TSV::ParseField(text, at, s));
    EXPECT_EQ(s, "");
    EXPECT_EQ(at, 2);
    int n = 1;
    // The same empty cell that a string accepts is a failure for a number.
    EXPECT_FALSE(TSV::ParseField(text, at, n));
}

// The result is true only if every target could be filled, but a failure does not undo or prevent
// the others, so a caller that gets false may find some of its variables changed.
TEST(VlmTryParseTSV, AttemptsEveryCellAndReportsAFailure) {
    int a = 0, b = 0;
    EXPECT_FALSE(Vlm::TryParseTSV("5\tx", &a, &b));
    EXPECT_EQ(a, 5);
    float f = 0;
    std::string s;
    bool flag = false;
    // The number after the text is the position to start from. Index 6 is the "t" of "true", so
    // the first two cells are passed over.
    EXPECT_TRUE(Vlm::TryParseTSV("x\t1.5\ttrue\t9", 6, &flag, &a));
    EXPECT_TRUE(flag);
    EXPECT_EQ(a, 9);
    EXPECT_TRUE(Vlm::TryParseTSV("name\t2.5e1\t1", &s, &f, &flag));
    EXPECT_EQ(s, "name");
    EXPECT_EQ(f, 25.0f);
    EXPECT_FALSE(Vlm::TryParseTSV("", &a, &b));
    // A failed first cell does not stop the second.
    a = b = 0;
    // Both were set to 0 first, so the 7 can only come from this call.
    EXPECT_FALSE(Vlm::TryParseTSV("x\t7", &a, &b));
    EXPECT_EQ(b, 7);
    // The line ends at its break: cells after it are not this line's.
    EXPECT_FALSE(Vlm::TryParseTSV("1\n2", &a, &b));
}

}  // namespace
}  // namespace com::vellum
