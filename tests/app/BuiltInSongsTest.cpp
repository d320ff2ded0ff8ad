// Every built-in song at every difficulty, played headless on autoplay as a player would start it:
// a clean run ends the song and prints nothing on stderr (no warning from the singers' rigs or
// anything else) but what the analytics back end says of an advertising event's empty parameters:
// the interstitial at the song's end names only the song, as the match flow fills it.
#include "app/Play.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace bopper {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SongNames() {
    std::vector<std::string> songs;
    for (const auto& entry : fs::directory_iterator(fs::path(BOPPER_ASSETS) / "songs"))
        if (entry.path().extension() == ".json") songs.push_back(entry.path().stem().string());
    std::sort(songs.begin(), songs.end());
    return songs;
}

class BuiltInSongs : public ::testing::TestWithParam<const char*> {};

TEST_P(BuiltInSongs, PlayToTheirEndWithoutAWarning) {
    const std::vector<std::string> songs = SongNames();
    ASSERT_GE(songs.size(), 13u);
    for (const std::string& song : songs) {
        SCOPED_TRACE(song + " " + GetParam());
        TemporaryFolder data{"bopper-built-in"};
        PlayOptions options;
        options.song = song;
        options.difficulty = GetParam();
        options.headless = true;
        options.autoplay = true;
        options.dataDir = data.Path();
        options.assets = BOPPER_ASSETS;
        options.generatedAssets = BOPPER_GENERATED_ASSETS_DIR;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        const int code = Play(options);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 0);
        EXPECT_NE(out.find("result: SongEnd"), std::string::npos) << out;
        EXPECT_EQ(std::regex_replace(err, std::regex(R"(\[warning\] Parameter [a-z_]+ is null\n)"), ""), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BuiltInSongs, ::testing::Values("easy", "normal", "hard"));

}  // namespace
}  // namespace bopper
