// The fuzz targets replayed: every input kept under fuzz/regressions/<target>/ runs through its
// target without a crash, a sanitizer report or a broken check, and each target still runs a
// well-formed input of its kind through to the end.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace bopper::fuzz {
namespace {

// Bytes reads a file whole and RunOn passes the buffer to a target's run function, from which both
// tests expect 0. The suite is parameterised over kTargets, so GetParam() supplies the target; its
// name picks the regression folder in the first test and the well-formed input in the second. A
// file that can't be opened comes back from Bytes as an empty vector, which the second test
// refuses before it runs anything.
std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Stream-buffer iterators hand over raw characters, so whitespace bytes are kept; formatted
    // istream iterators would skip them.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunOn(const Target& target, const std::vector<std::uint8_t>& bytes) {
    // What data() returns for an empty vector is unspecified, so nullptr is passed explicitly and
    // a target sees the same arguments, null and 0, with every standard library.
    return target.run(bytes.empty() ? nullptr : bytes.data(), bytes.size());
}

}  // namespace

// Tests and failures name the target.
void PrintTo(const Target& target, std::ostream* out) { *out << target.name; }

namespace {

class FuzzReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(FuzzReplayTest, EveryKeptReproducerRunsThrough) {
    const std::filesystem::path folder = std::filesystem::path(BOPPER_FUZZ_REGRESSIONS) / std::string(GetParam().name);
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error_code overload a folder that doesn't exist gives an empty range instead of an
    // exception, so a target with no kept inputs passes without a run.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the replay order the same on each machine.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(RunOn(GetParam(), Bytes(file)), 0);
    }
}

TEST_P(FuzzReplayTest, AnEmptyInputAndAWellFormedOneRunThrough) {
    const std::string name(GetParam().name);
    const std::filesystem::path assets = BOPPER_ASSETS;
    // Stays empty when no branch below knows the target's name or the fixture can't be read, and
    // the assertion after the chain then fails. A target added to kTargets therefore needs a
    // branch here too.
    std::vector<std::uint8_t> good;
    const std::filesystem::path matches = std::filesystem::path(BOPPER_FIXTURES) / "matches";
    if (name == "chart") good = Bytes(assets / "SongData" / "Sample_normal.json");
    else if (name == "match") {  // a chart and the presses to play it with
        good = Bytes(matches / "taps_normal.json");
        // The separator is a line of its own between the chart's JSON and the presses, all in one
        // buffer.
        for (char c : std::string("\n#inputs\n")) good.push_back(static_cast<std::uint8_t>(c));
        const std::vector<std::uint8_t> presses = Bytes(matches / "taps_inputs.txt");
        good.insert(good.end(), presses.begin(), presses.end());
    }
    else if (name == "simulation_inputs") good = Bytes(matches / "taps_inputs.txt");
    else if (name == "templates") good = Bytes(assets / "Character" / "Hero.json");
    else if (name == "remote_config") good = Bytes(assets / "configs" / "firebaseconfig.json");
    else if (name == "variables") good = {'4', '2'};
    else if (name == "service_configurations") good = Bytes(assets / "ServiceConfigurations.json");
    else if (name == "location_reply") good = Bytes(std::filesystem::path(BOPPER_FIXTURES) / "services" / "location_reply.json");
    else if (name == "error_response") good = Bytes(std::filesystem::path(BOPPER_FIXTURES) / "sdk" / "error_response.json");
    else if (name == "audio_bytes") good = Bytes(std::filesystem::path(BOPPER_FIXTURES) / "audio" / "tiny.ogg");
    else if (name == "config_asset") good = Bytes(std::filesystem::path(BOPPER_FIXTURES) / "config" / "game.kjson");
    else if (name == "content_cache") good = Bytes(std::filesystem::path(BOPPER_FIXTURES) / "loader" / "version.json");
    else if (name == "user_data") good = Bytes(std::filesystem::path(BOPPER_FIXTURES) / "framework" / "user_data.json");
    else if (name == "tsv") good = Bytes(std::filesystem::path(BOPPER_FIXTURES) / "tsv" / "data.tsv");
    else if (name == "settings") for (char c : std::string("Left\nDPadLeft\ni512\nr1.5\nbxyz")) good.push_back(static_cast<std::uint8_t>(c));
    ASSERT_FALSE(good.empty()) << "no well-formed input for " << name;
    EXPECT_EQ(RunOn(GetParam(), {}), 0);
    EXPECT_EQ(RunOn(GetParam(), good), 0);
}

// The lambda's result becomes part of the test name, so target names must be unique and hold only
// letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bopper::fuzz
