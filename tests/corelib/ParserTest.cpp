// The slice buffers, the slice parser and the intern trie behind the table reader.
#include "corelib/CachedString.h"
#include "corelib/IndexedString.h"
#include "corelib/Parser.h"
#include "corelib/TempString.h"
#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace com::vellum {
namespace {

using bopper::LogCapture;
using bopper::LogLevel;

TEST(TempStringTest, Copies1023CharactersAndRefuses1024) {
    TempString buffer;
    const std::string text(2000, 'a');
    buffer.TempSlice(text, 0, 1023);
    EXPECT_EQ(buffer.current().size(), 1023u);
    try {
        buffer.TempSlice(text, 0, 1024);
        // Reached only if nothing was thrown. The try block replaces EXPECT_THROW because the
        // message is checked too.
        ADD_FAILURE() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Invalid tempString.TempSlice length 1024 > MaxSize = 1024");
    }
    EXPECT_THROW(buffer.TempSlice(text, 5, 4), std::out_of_range);
}

TEST(TempStringTest, AnEndBeyondTheTextWarnsAndLeavesNoOldSlice) {
    LogCapture log;
    TempString buffer;
    // Puts "12" into the buffer, so that the refused slice below has something old to leave
    // behind.
    buffer.TempSlice("12345", 0, 2);
    EXPECT_EQ(buffer.current(), "12");
    buffer.TempSlice("12345", 1, 9);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Invalid ed: 1 --> 9/5"));
    EXPECT_EQ(buffer.current(), "");  // a reader then falls back, it never rereads "12"
}

TEST(ParserTest, TempSliceFailsWithItsOwnMessage) {
    const std::string text(1100, '1');
    Parser::TempSlice(text, 0, 1023);
    EXPECT_EQ(Parser::tempString().current().size(), 1023u);
    try {
        Parser::TempSlice(text, 0, 1024);
        ADD_FAILURE() << "no failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Invalid TempSlice length 1024");
    }
    // The length of 101 is well within the limit, but the text ends at 1100. Parser throws for
    // such an end, while TempString only warns and leaves its buffer empty.
    EXPECT_THROW(Parser::TempSlice(text, 1000, 1101), std::out_of_range);
}

TEST(ParserTest, TryParseReadsEachTypeOfItsSlice) {
    // Slices run from the start up to, but not including, the end: 6 to 12 is "-3.5e1" and 13 to
    // 17 is "true".
    const std::string text = "x 12 |-3.5e1|true|1,000|abc";
    std::string s;
    EXPECT_TRUE(Parser::TryParse(text, 0, 1, s));
    EXPECT_EQ(s, "x");
    int i = 9;
    EXPECT_TRUE(Parser::TryParse(text, 1, 5, i));  // white space around it
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(Parser::TryParse(text, 17, 22, i));  // no thousands separators here
    EXPECT_EQ(i, 0);                                  // set to nothing first
    double d = 0;
    EXPECT_TRUE(Parser::TryParse(text, 6, 12, d));
    EXPECT_EQ(d, -35.0);
    bool b = false;
    EXPECT_TRUE(Parser::TryParse(text, 13, 17, b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(Parser::TryParse(text, 23, 26, b));  // a flag always reads
    EXPECT_FALSE(b);
    long long unsupported = 5;
    // A type the parser has no reader for still compiles and answers false at run time.
    EXPECT_FALSE(Parser::TryParse(text, 1, 5, unsupported));
    EXPECT_FALSE(Parser::TryParse(std::string_view(), 0, 0, s));
    // TryParse answers false for a range outside the text, where TempSlice throws, so its callers
    // need no exception handling for bad ranges.
    EXPECT_FALSE(Parser::TryParse(text, 20, 99, i));  // outside the text
}

TEST(ParserTest, SliceThenParseReaders) {
    int i = 0;
    float f = 0;
    double d = 0;
    // The slice from 1 to 4 is "-42"; the letters on both sides must not reach the number.
    EXPECT_TRUE(Parser::ReadInt("a-42b", 1, 4, i));
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(Parser::ReadFloat("0.5", 0, 3, f));
    EXPECT_EQ(f, 0.5f);
    // The comma makes the whole slice unreadable. It is neither skipped nor taken as the end of
    // the number.
    EXPECT_FALSE(Parser::ReadDouble("1,5", 0, 3, d));
}

TEST(CachedStringTest, EqualShortSlicesShareOneInternedText) {
    // The pool is static and other code in the process may have filled it already, so the test
    // compares with the count it found.
    const std::size_t before = CachedString::allCached().size();
    EXPECT_EQ(CachedString::Substring("xx_hero_yy", 3, 7), "hero");
    EXPECT_EQ(CachedString::Substring("hero", 0, 4), "hero");
    EXPECT_EQ(CachedString::allCached().size(), before + 1);
    EXPECT_EQ(*CachedString::allCached().back(), "hero");
    EXPECT_EQ(CachedString::Substring("hero", 0, 0), "");
    const std::string longText(31, 'z');
    EXPECT_EQ(CachedString::Substring(longText, 0, 31), longText);
    EXPECT_EQ(CachedString::Substring("7up", 0, 3), "7up");
    // The empty slice, the one of 31 characters and the one starting with a digit came back with
    // the right text but were not added to the pool.
    EXPECT_EQ(CachedString::allCached().size(), before + 1);
    CachedString::Prelocate({"villain", "hero"});
    // Of the two words only "villain" is new; "hero" finds its earlier entry.
    EXPECT_EQ(CachedString::allCached().size(), before + 2);
}

TEST(IndexedStringTest, ReadsItsFirstCell) {
    // Each pair is the start and end of a cell: 0 to 1 is "7" and 2 to 3 is "8", with the tab
    // between them left out.
    IndexedString s{"7\t8", {{0, 1}, {2, 3}}};
    int v = 0;
    EXPECT_TRUE(s.GetTokens(v));
    EXPECT_EQ(v, 7);
    IndexedString empty{"7", {}};
    EXPECT_FALSE(empty.GetTokens(v));  // no cell to read
}

}  // namespace
}  // namespace com::vellum
