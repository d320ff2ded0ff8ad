// The generator end to end: the five files, loaded the way a match finds them; the same bytes
// on every run; and the exit code and message for a broken description.
#include "SongFiles.h"
#include "SongSynth.h"

#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "match/ChartLibrary.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace songgen {
namespace {

namespace fs = std::filesystem;

// Runs the generator in two ways: through SongGenerator::Generate inside the test, and as the real
// program in a shell to see its exit code and stderr. All output goes under the fixture's _root,
// which SetUp names and clears and TearDown deletes. ReadAll returns whole files for comparison,
// and an empty string for a file it cannot open.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SongGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        _root = fs::temp_directory_path() /
                ("songgen-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, so a folder from an interrupted run may be in the way. The
        // folder is not created here.
        fs::remove_all(_root);
    }
    void TearDown() override { fs::remove_all(_root); }
    static fs::path Description(const std::string& song) { return fs::path(BOPPER_ASSETS) / "songs" / (song + ".json"); }

    fs::path _root;
};

TEST_F(SongGeneratorTest, TheGameFindsTheChartsAndTracksUnderTheGeneratedRoot) {
    std::string error;
    // The output goes into SongData, one level below the root given to Resources, because the
    // library looks for charts there.
    ASSERT_EQ(SongGenerator::Generate(Description("Tutorial"), _root / "SongData", error), SongGenerator::kOk) << error;

    bopper::LogCapture log;
    bopper::Resources resources;
    resources.AddRoot(_root);
    bopper::AssetStore store;
    bopper::ChartLibrary library(resources, store);
    for (const char* difficulty : {"easy", "normal", "hard"}) {
        bopper::SongInfoAsset* chart = library.Find("Tutorial", difficulty);
        ASSERT_TRUE(chart) << difficulty;
        ASSERT_TRUE(chart->inst) << difficulty;
        ASSERT_TRUE(chart->voice) << difficulty;
        EXPECT_EQ(chart->inst->Frequency(), SongSynth::kSampleRate);
        // Voice and music must have equal length in frames.
        EXPECT_EQ(chart->voice->FrameCount(), chart->inst->FrameCount());
        // The music outlasts the last note, so the song ends after the player's last answer.
        const double musicMs = 1000.0 * chart->inst->FrameCount() / chart->inst->Frequency();
        // Holds count too: the last one must end at least 100 ms before the music does.
        for (const auto& section : chart->Value()->notes)
            for (const auto& note : *section.sectionNotes2) EXPECT_LT(note.strumTime + note.sustainLength, musicMs - 100);
    }
}

TEST_F(SongGeneratorTest, TheSameDescriptionGivesTheSameBytes) {
    std::string error;
    // The song with a tempo change, in two separate runs.
    ASSERT_EQ(SongGenerator::Generate(Description("Overclock"), _root / "a", error), SongGenerator::kOk) << error;
    ASSERT_EQ(SongGenerator::Generate(Description("Overclock"), _root / "b", error), SongGenerator::kOk) << error;
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(_root / "a")) {
        ++files;
        const std::string first = ReadAll(entry.path());
        // A file missing from the second run reads as empty, so this check keeps two empty strings
        // from passing as equal.
        EXPECT_FALSE(first.empty()) << entry.path();
        EXPECT_EQ(first, ReadAll(_root / "b" / entry.path().filename())) << entry.path().filename();
    }
    // Together with the five names below, this means that nothing else is written.
    EXPECT_EQ(files, 5u);
    for (const char* suffix : {"_easy.json", "_normal.json", "_hard.json", "_Inst.ogg", "_Voices.ogg"})
        EXPECT_TRUE(fs::exists(_root / "a" / (std::string("Overclock") + suffix))) << suffix;
}

TEST_F(SongGeneratorTest, ABrokenDescriptionExitsWithCodeTwoAndSaysWhy) {
    // An ofstream does not create folders, and SetUp leaves the root absent.
    fs::create_directories(_root);
    struct Case {
        const char* file;
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"Broken.json", "{\"song\": \"Broken\", \"week\": 1", "not valid JSON"},
        {"NoTempo.json", "{\"song\": \"NoTempo\", \"week\": 1, \"opponent\": \"Robot\"}", "has no \"bpm\""},
        {"Elsewhere.json", "", "cannot read the description"},
    };
    for (const Case& c : cases) {
        // The case with empty text writes no file, which makes its description unreadable. The
        // temporary stream closes at the end of the statement, so the text is on disk before the
        // program starts.
        if (*c.text) std::ofstream(_root / c.file) << c.text;
        const fs::path out = _root / "out";
        const fs::path stderrFile = _root / "stderr.txt";
        // The quotes keep paths with spaces whole. Only stderr is redirected, and each case
        // overwrites the file.
        const std::string command = std::string("\"") + SONGGEN_EXE + "\" \"" + (_root / c.file).string() + "\" \"" +
                                    out.string() + "\" 2> \"" + stderrFile.string() + "\"";
        const int status = std::system(command.c_str());
        // system returns a wait status, not an exit code; WEXITSTATUS has a meaning only after a
        // normal exit. If the shell could not find the program, the code would be 127 and the next
        // check would fail.
        ASSERT_TRUE(WIFEXITED(status)) << c.file;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.file;
        const std::string message = ReadAll(stderrFile);
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find(c.file), std::string::npos) << "the message names the file: " << message;
        EXPECT_FALSE(fs::exists(out)) << "nothing is written for a broken description";
    }
}

}  // namespace
}  // namespace songgen
