// Resources: root order, extension search, warnings and errors, and paths that try to leave a root.
#include "engine/resources/Resources.h"

#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bopper {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(BOPPER_FIXTURES) / "resources";

// Each test gets its own Resources with the user folder added before the built-in one. The capture
// exists before the constructor body runs, so a warning from AddRoot would also count against the
// tests that expect none.
class ResourcesTest : public ::testing::Test {
protected:
    ResourcesTest() {
        resources.AddRoot(kFixtures / "user");
        resources.AddRoot(kFixtures / "builtin");
    }

    Resources resources;
    LogCapture log;
};

TEST_F(ResourcesTest, UserRootOverridesBuiltInAndFallsThroughToIt) {
    auto tutorial = resources.LoadJson("Songs/Tutorial");
    ASSERT_TRUE(tutorial);
    EXPECT_EQ((*tutorial)["root"], "user");

    auto builtinOnly = resources.LoadText("Songs/OnlyBuiltin");
    ASSERT_TRUE(builtinOnly);
    EXPECT_EQ(*builtinOnly, "only in the built-in root\n");

    // Roots come before extensions: the user's .txt beats the built-in .json.
    EXPECT_EQ(resources.LoadText("Songs/Notes"), "user notes\n");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ResourcesTest, AddingTheBuiltInRootFirstReversesTheOrder) {
    // Only the order of AddRoot differs from the fixture, so precedence follows the calls and not
    // the folder names.
    Resources reversed;
    reversed.AddRoot(kFixtures / "builtin");
    reversed.AddRoot(kFixtures / "user");
    EXPECT_EQ((*reversed.LoadJson("Songs/Tutorial"))["root"], "builtin");
}

struct ResolveCase {
    const char* resourcePath;
    std::vector<std::string_view> extensions;
    const char* expected;  // relative to the fixtures, or null for none
};

TEST_F(ResourcesTest, ResolveSearchesExtensionsInOrder) {
    const ResolveCase cases[] = {
        {"Songs/Both", {".json", ".txt"}, "builtin/Songs/Both.json"},
        {"Songs/Both", {".txt", ".json"}, "builtin/Songs/Both.txt"},
        {"Songs/Chart", {".json", ".tsv"}, "builtin/Songs/Chart.tsv"},
        {"Songs/Chart.tsv", {".json", ".tsv"}, "builtin/Songs/Chart.tsv"},
        {"Songs/Chart", {".json", ".txt"}, nullptr},
        {"Songs/Chart.tsv", {".json"}, nullptr},  // an extension not in the list is part of the name
        {"Songs", {".json", ""}, nullptr},        // a folder is not a resource
        {"./Songs/Tutorial", {".json"}, "user/Songs/Tutorial.json"},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.resourcePath);
        auto found = resources.Resolve(c.resourcePath, std::span<const std::string_view>(c.extensions));
        if (c.expected == nullptr) {
            EXPECT_FALSE(found) << found->string();
        } else {
            ASSERT_TRUE(found);
            // equivalent asks the file system whether both paths lead to the same file, so a
            // leftover "./" in the result does not matter.
            EXPECT_TRUE(std::filesystem::equivalent(*found, kFixtures / c.expected)) << found->string();
        }
    }
    // Three of the cases find nothing, so a plain miss in Resolve itself is silent; LoadText and
    // LoadJson are the ones that warn.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ResourcesTest, MissingResourceWarnsWithItsPath) {
    EXPECT_FALSE(resources.LoadText("Songs/NoSuchSong"));
    EXPECT_FALSE(resources.LoadJson("Songs/NoSuchSong"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "'Songs/NoSuchSong'"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(ResourcesTest, BadJsonIsAnErrorNamingTheFileAndTheParserMessage) {
    EXPECT_FALSE(resources.LoadJson("Broken"));
    // ASSERT stops the test before at(0) could throw on an empty log. The error must also be the
    // first line captured.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string message = log.Lines().at(0).message;
    EXPECT_NE(message.find("Broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find("parse error at line 1"), std::string::npos) << message;
    // The text itself still loads: only the JSON view of it fails.
    EXPECT_TRUE(resources.LoadText("Broken"));
}

TEST_F(ResourcesTest, ANumberBeyondADoubleIsBadJsonToo) {
    // 1e400 is correct JSON grammar, but a double ends near 1.8e308. nlohmann reports that as an
    // out-of-range error rather than a parse error, and LoadJson must turn it into a logged error
    // all the same.
    EXPECT_FALSE(resources.LoadJson("Overflow"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    const std::string message = log.Lines().at(0).message;
    EXPECT_NE(message.find("Overflow.json"), std::string::npos) << message;
    EXPECT_NE(message.find("number overflow parsing '1e400'"), std::string::npos) << message;
}

TEST_F(ResourcesTest, ByteOrderMarkIsNotContent) {
    // The comparison covers the whole text, so a mark left in front would fail it.
    EXPECT_EQ(resources.LoadText("Bom"), "{\"bom\": true}\n");
    auto json = resources.LoadJson("Bom");
    ASSERT_TRUE(json);
    EXPECT_EQ((*json)["bom"], true);
}

TEST_F(ResourcesTest, PathsLeavingTheRootAreRefused) {
    // Each of these would reach Secret.txt (or another file) if it were followed.
    ASSERT_TRUE(std::filesystem::exists(kFixtures / "builtin" / ".." / "Secret.txt"));
    // The string needs a name of its own: paths holds only a view of it, which must stay valid
    // through the loop.
    const std::string absolute = (kFixtures / "Secret").string();
    const std::string_view paths[] = {
        "../Secret", "Songs/../../Secret", "Songs/..", absolute, "/etc/passwd", "..\\Secret", "C:/Secret", "",
    };
    for (std::string_view path : paths) {
        SCOPED_TRACE(std::string(path));
        // Clearing for each path makes the count below exactly two, one refusal from LoadText and
        // one from Resolve. The absence of "no resource" then tells a refusal from an ordinary
        // miss.
        log.Clear();
        EXPECT_FALSE(resources.LoadText(path));
        EXPECT_FALSE(resources.Resolve(path, {".txt"}));
        EXPECT_EQ(log.Count(LogLevel::Warning), 2);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "refusing resource path"));
        EXPECT_FALSE(log.ContainsSubstring(LogLevel::Warning, "no resource"));
    }
    // Dots inside a name are not a way up.
    log.Clear();
    // Only a whole part ".." counts as going up. "..hidden" is an ordinary name, so it is searched
    // for and reported missing.
    EXPECT_FALSE(resources.LoadText("Songs/..hidden"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "no resource"));
}

TEST(ResourcesReadFile, ReadsEveryByteAndReportsAMissingFile) {
    TemporaryFolder folder;
    // The length 6 is needed because the text has a zero byte after the 'a', where a plain C
    // string would end.
    std::string bytes("a\0b\r\n\xff", 6);
    bytes += std::string(40000, 'z');  // more than one read buffer
    // Binary mode keeps \r\n as it is on platforms that translate line ends, and the temporary
    // stream closes at the end of the statement, so the bytes are written out before the read.
    std::ofstream(folder.Path() / "blob.bin", std::ios::binary) << bytes;
    EXPECT_EQ(Resources::ReadFile(folder.Path() / "blob.bin"), bytes);

    LogCapture log;
    EXPECT_FALSE(Resources::ReadFile(folder.Path() / "absent.bin"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "absent.bin"));
}

TEST(ResourcesReadFile, AFileBiggerThanItsLimitIsRefusedUnread) {
    TemporaryFolder folder;
    std::ofstream(folder.Path() / "at.json", std::ios::binary) << std::string(100, 'a');
    std::ofstream(folder.Path() / "over.json", std::ios::binary) << std::string(101, 'a');
    // A big sparse file: refused from its size, so the test never holds its bytes.
    const std::filesystem::path huge = folder.Path() / "huge.json";
    std::ofstream{huge}.close();
    // 2^40 bytes is 1099511627776, the size the error below must name.
    std::filesystem::resize_file(huge, 1ull << 40);

    LogCapture log;
    // The limit is inclusive: 100 bytes load and 101 do not.
    EXPECT_EQ(Resources::ReadFile(folder.Path() / "at.json", 100), std::string(100, 'a'));
    EXPECT_FALSE(Resources::ReadFile(folder.Path() / "over.json", 100));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "it is 101 bytes, more than the 100 bytes"));
    EXPECT_FALSE(Resources::ReadFile(huge, 64u << 20));
    EXPECT_TRUE(
        log.ContainsSubstring(LogLevel::Error, "it is 1099511627776 bytes, more than the 67108864 bytes (64 MB)"));

    Resources resources;
    resources.AddRoot(folder.Path());
    EXPECT_EQ(resources.LoadText("at", 100), std::string(100, 'a'));
    // The refusal logged earlier for the same file could otherwise satisfy the check below.
    log.Clear();
    EXPECT_FALSE(resources.LoadText("over", 100));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "over.json"));
}

}  // namespace
}  // namespace bopper
