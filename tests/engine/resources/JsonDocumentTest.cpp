// Parsing outside JSON with a nesting limit, and the short, printable excerpts error lines quote.
#include "engine/resources/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace bopper {
namespace {

// Nested(3) is "[[[]]]": all the opening characters, then as many closing ones. depth must not be
// negative, because the cast would turn it into a huge length.
std::string Nested(int depth, char open = '[', char close = ']') {
    return std::string(static_cast<std::size_t>(depth), open) + std::string(static_cast<std::size_t>(depth), close);
}

// What a parse failure says, or "" for a document.
std::string ParseFailure(std::string_view text) {
    try {
        JsonDocument::Parse(text);
        return "";
    } catch (const JsonDocument::ParseError& e) {
        return e.what();
    }
}

TEST(JsonDocument, NestingIsLimitedWhileParsing) {
    EXPECT_EQ(ParseFailure(Nested(JsonDocument::kMaxDepth)), "");
    std::string objects;
    // With the 256 levels the message names, 255 objects wrap one array, so the text sits exactly
    // at the limit.
    for (int i = 0; i < JsonDocument::kMaxDepth - 1; ++i) objects += "{\"a\":";
    objects += "[1]" + std::string(JsonDocument::kMaxDepth - 1, '}');
    EXPECT_EQ(ParseFailure(objects), "");  // objects and arrays count alike
    // The first two texts are one level over, by an array and by an object. The last keeps only
    // the 100000 opening brackets, so it is also unfinished, and the depth error must come before
    // one about the missing ends.
    for (const std::string& deep : {Nested(JsonDocument::kMaxDepth + 1), "{\"a\":" + objects + "}",
                                    Nested(100000), Nested(100000).substr(0, 100000)}) {
        EXPECT_EQ(ParseFailure(deep), "the document nests deeper than 256 levels of objects and arrays");
    }
    // Within the limit, the result must equal what the plain nlohmann parser makes of the same
    // text.
    EXPECT_EQ(JsonDocument::Parse(R"({"a": [1, {"b": null}], "c": "d"})"),
              nlohmann::json::parse(R"({"a": [1, {"b": null}], "c": "d"})"));
}

TEST(JsonDocument, TheNumberOfValuesIsLimitedWhileParsing) {
    // An array of n zeros holds n + 1 values, the array itself counted.
    const auto zeros = [](std::size_t n) {
        std::string text = "[";
        text.reserve(2 * n + 2);
        for (std::size_t i = 0; i < n; ++i) text += i == 0 ? "0" : ",0";
        return text + "]";
    };
    // kMaxValues - 1 zeros plus their array are exactly the limit, which is still allowed; one
    // more zero is refused.
    EXPECT_EQ(ParseFailure(zeros(JsonDocument::kMaxValues - 1)), "");
    EXPECT_EQ(ParseFailure(zeros(JsonDocument::kMaxValues)), "the document holds more than 8000000 values");
}

TEST(JsonDocument, ParseErrorsAreShortAndPrintable) {
    struct Case {
        std::string text;
        const char* shows;
    };
    // In the last case \xc3 starts a two-byte character but '(' cannot continue it, so only \xc3
    // is escaped and the '(' stays.
    for (const Case& c : {
             Case{"{bare}", "parse error at line 1, column 2"},
             Case{"[1] 2", "unexpected number literal"},
             Case{"\"" + std::string(1000000, 'x') + "\n\"", "parse error"},  // the parser quotes the whole token
             Case{"\"\xff\xfe\"", "\\xFF"},
             Case{"[\"ok \xc3(\"]", "ok \\xC3("},
         }) {
        const std::string why = ParseFailure(c.text);
        EXPECT_NE(why.find(c.shows), std::string::npos) << why;
        EXPECT_LE(why.size(), JsonDocument::kMaxMessageBytes);
        for (unsigned char b : why) EXPECT_TRUE(b >= 0x20 && b < 0x7F) << why;
    }
}

TEST(JsonDocument, PrintableKeepsUtf8AndEscapesTheRest) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // Well-formed UTF-8 passes through whole, while each byte of a malformed sequence is escaped
    // by itself, as are control bytes and 0x7F.
    for (const Case& c : {
             Case{"plain text", "plain text"},
             Case{"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
             Case{"a\xc3", "a\\xC3"},                       // cut short
             Case{"\xc0\x80", "\\xC0\\x80"},                // overlong
             Case{"\xed\xa0\x80", "\\xED\\xA0\\x80"},       // a surrogate
             Case{"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
             Case{"\x80x", "\\x80x"},
             Case{"line\nbreak\ttab\x7f", "line\\x0Abreak\\x09tab\\x7F"},
         }) {
        EXPECT_EQ(JsonDocument::Printable(c.text), c.shown);
    }
    EXPECT_EQ(JsonDocument::Printable("abcdefghij", 10), "abcdefghij");
    EXPECT_EQ(JsonDocument::Printable("abcdefghijk", 10), "abcdefg...");
    // Five escapes need 20 bytes. The dots leave 7, room for one escape of 4 but not for two, so 7
    // bytes come out.
    EXPECT_EQ(JsonDocument::Printable(std::string(5, '\xff'), 10), "\\xFF...");  // an escape is never cut
    // Whole four-byte escapes and three dots make a length of 4k + 3, one short of a limit that is
    // a multiple of four.
    EXPECT_EQ(JsonDocument::Printable(std::string(5000000, '\xff')).size(), JsonDocument::kMaxMessageBytes - 1);
}

TEST(JsonDocument, ExcerptsAreCutWhateverTheValue) {
    struct Case {
        nlohmann::json value;
        std::string shown;
    };
    // Keys come out sorted, as nlohmann objects keep them. The long string is cut to a total of
    // 60: a quote, 56 letters and three dots; inside an array the bracket costs one more letter.
    for (const Case& c : {
             Case{nlohmann::json::parse(R"({"b": [1, 2.5, true, null], "a": "x"})"),
                  R"({"a":"x","b":[1,2.5,true,null]})"},
             Case{"quote \" and \\ and \x01", R"("quote \" and \\ and \x01")"},
             Case{"\xff", R"("\xFF")"},
             Case{std::string(4000000, 'x'), "\"" + std::string(56, 'x') + "..."},
             Case{nlohmann::json::array({std::string(100, 'y'), 1}), "[\"" + std::string(55, 'y') + "..."},
         }) {
        EXPECT_EQ(JsonDocument::Excerpt(c.value), c.shown);
    }
    // A value nested far deeper than any parsed document, built by hand: the excerpt stops early.
    nlohmann::json deep = 1;
    // Moving deep into each new array avoids copying the chain built so far.
    for (int i = 0; i < 200000; ++i) deep = nlohmann::json::array({std::move(deep)});
    EXPECT_EQ(JsonDocument::Excerpt(deep), std::string(57, '[') + "...");
    EXPECT_EQ(JsonDocument::Excerpt(nlohmann::json::array(), 60), "[]");
}

}  // namespace
}  // namespace bopper
