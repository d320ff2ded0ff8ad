// bopper simulate run in-process on the small charts and scripted presses of
// tests/fixtures/matches: grades, holds, defeat, tempo changes, autoplay, the frame a scripted
// press is judged in, bad input and where the run keeps its data.
#include "app/Simulate.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "match/GameController.h"
#include "menus/GlobalData.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

namespace bopper {
namespace {

namespace fs = std::filesystem;

fs::path Fixture(const char* name) { return fs::path(BOPPER_FIXTURES) / "matches" / name; }

struct SimulateRun {
    int code = -1;
    std::string out, err;
    nlohmann::json result;  // the printed object; null when nothing parsed
};

SimulateOptions ChartOptions(const char* chart, const char* inputs = nullptr) {
    SimulateOptions options;
    options.chart = Fixture(chart);
    if (inputs) options.inputs = Fixture(inputs);
    options.assets = BOPPER_ASSETS;
    return options;
}

SimulateRun Simulated(const SimulateOptions& options) {
    // The interstitial pacing counts across the matches of one process; every run here is
    // the first match of its own.
    GameController::AdsTimeCounter = 0;
    SimulateRun run;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    run.code = Simulate(options);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    run.result = nlohmann::json::parse(run.out, nullptr, false);
    if (run.result.is_discarded()) run.result = nullptr;
    return run;
}

struct Judgement {
    int lane;
    const char* result;
    std::optional<double> strumTime;  // none for Miss and None
    float time;                       // the song time it was judged at
};

void ExpectJudgements(const nlohmann::json& got, const std::vector<Judgement>& expected) {
    ASSERT_EQ(got.size(), expected.size()) << got.dump();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& j = got[i];
        const Judgement& e = expected[i];
        SCOPED_TRACE("judgement " + std::to_string(i) + ": " + j.dump());
        EXPECT_EQ(j["lane"], e.lane);
        EXPECT_EQ(j["result"], e.result);
        if (e.strumTime)
            EXPECT_EQ(j["strumTime"], *e.strumTime);
        else
            EXPECT_TRUE(j["strumTime"].is_null());
        EXPECT_FLOAT_EQ(j["time"].get<float>(), e.time);
    }
}

// Frame n at `fps` publishes n / fps seconds of song time.
float FrameTime(int n, int fps) { return static_cast<float>(static_cast<double>(n) / fps); }

TEST(Simulate, EachGradeScoresAndHealsByItsWindow) {
    // Presses 1/60 s late (Sick), 1/12 s early (Good), 2/15 s late (Bad) and 0.157 s late (Shit),
    // one on an empty lane (Miss), and a note left alone (None).
    const SimulateRun run = Simulated(ChartOptions("taps_normal.json", "taps_inputs.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const nlohmann::json& r = run.result;
    EXPECT_EQ(r["result"], "SongEnd");
    EXPECT_EQ(r["score"], 350 + 200 + 100 + 50 - 10);
    EXPECT_NEAR(r["health"].get<double>(), 1.0 + 4 * 0.023 - 0.04 - 0.04, 1e-6);
    EXPECT_EQ(r["counts"], nlohmann::json::parse(
                               R"({"None": 1, "Miss": 1, "Shit": 1, "Bad": 1, "Good": 1, "Sick": 1, "Hold": 0})"));
    // Five notes (the press on an empty lane is none); the four hits in a row are the longest combo.
    EXPECT_DOUBLE_EQ(r["accuracy"].get<double>(), (1 + 0.75 + 0.5 + 0.25) / 5);
    EXPECT_EQ(r["longestCombo"], 4);
    ExpectJudgements(r["judgements"], {{0, "Sick", 1000.0, FrameTime(61, 60)},
                                       {1, "Good", 1500.0, FrameTime(85, 60)},
                                       {2, "Bad", 2000.0, FrameTime(128, 60)},
                                       {3, "Shit", 2510.0, FrameTime(160, 60)},
                                       {0, "Miss", std::nullopt, 3.0f},
                                       // expired at 3.5 + 1/6 s
                                       {1, "None", std::nullopt, FrameTime(220, 60)}});
}

TEST(Simulate, AHoldKeptToItsEndEarnsEveryCheckAndTheBonus) {
    // A 1000 ms hold at 150 BPM: hold checks every 2/15 s, the eight of them from 1.1 s to 2.03 s.
    const struct {
        const char* inputs;
        int holds;
        int score;
    } cases[] = {
        {"hold_kept.txt", 8, 350 + 250},
        {"hold_released.txt", 4, 350},  // let go after the fourth check: no more checks, no bonus
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputs);
        const SimulateRun run = Simulated(ChartOptions("hold_normal.json", c.inputs));
        ASSERT_EQ(run.code, 0) << run.err;
        const nlohmann::json& r = run.result;
        EXPECT_EQ(r["result"], "SongEnd");
        EXPECT_EQ(r["score"], c.score);
        EXPECT_EQ(r["counts"]["Sick"], 1);
        EXPECT_EQ(r["counts"]["Hold"], c.holds);
        EXPECT_EQ(r["counts"]["None"], 0);
        // Holding earns no health.
        EXPECT_NEAR(r["health"].get<double>(), 1.023, 1e-6);
        const auto& judgements = r["judgements"];
        ASSERT_EQ(judgements.size(), static_cast<std::size_t>(1 + c.holds));
        for (std::size_t i = 1; i < judgements.size(); ++i) {
            EXPECT_EQ(judgements[i]["result"], "Hold");
            EXPECT_EQ(judgements[i]["lane"], 0);
            EXPECT_EQ(judgements[i]["strumTime"], 1000.0);
        }
        EXPECT_FLOAT_EQ(judgements[1]["time"].get<float>(), 1.1f);
        EXPECT_FLOAT_EQ(judgements.back()["time"].get<float>(), c.holds == 8 ? FrameTime(122, 60) : FrameTime(91, 60));
    }
}

TEST(Simulate, UnhitNotesDrainHealthToDefeatAndNothingIsStored) {
    TemporaryFolder folder("simulate-die");
    ASSERT_TRUE(folder.IsValid());
    SimulateOptions options = ChartOptions("lose_normal.json");
    options.dataDir = folder.Path();
    const SimulateRun run = Simulated(options);
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json& r = run.result;
    EXPECT_EQ(r["result"], "Die");
    EXPECT_EQ(r["health"], 0.0);
    EXPECT_EQ(r["score"], 0);
    // 25 expiries of -0.04 from 1: the 25th, of the note at 3.4 s, ends the match at 3.4 + 1/6 s,
    // long before the music's end (5.9 s).
    EXPECT_EQ(r["counts"]["None"], 25);
    EXPECT_FLOAT_EQ(r["songTime"].get<float>(), FrameTime(215, 60));
    EXPECT_EQ(r["judgements"].size(), 25u);

    auto settings = Settings::Open(folder.Path());
    EXPECT_FALSE(settings->HasKey("lose_normal"));
}

TEST(Simulate, ATempoChangeMovesNeitherTheNotesNorTheHoldChecks) {
    // 150 BPM, then 180 from the second section, then back to 150; the autoplayed player presses
    // at the first frame at or after each hit time; the hold in the 180 BPM section is still checked
    // every third of a beat of the first tempo (8 checks, where 180 BPM would give 10).
    SimulateOptions options = ChartOptions("tempo_normal.json");
    options.autoplay = true;
    const SimulateRun run = Simulated(options);
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json& r = run.result;
    EXPECT_EQ(r["result"], "SongEnd");
    EXPECT_EQ(r["score"], 4 * 350 + 250);
    // The music is the last note's end plus 2 s (6.02 s); the song ends 0.1 s before that.
    EXPECT_FLOAT_EQ(r["songTime"].get<float>(), FrameTime(355, 60));
    std::vector<Judgement> expected = {{0, "Sick", 500.0, 0.5f},
                                       {1, "Sick", 1010.0, FrameTime(61, 60)},
                                       {2, "Sick", 2010.0, FrameTime(121, 60)},
                                       {3, "Sick", 2500.0, 2.5f}};
    const float holdTimes[] = {FrameTime(156, 60), FrameTime(164, 60), FrameTime(172, 60), 3.0f,
                               FrameTime(188, 60), FrameTime(196, 60), FrameTime(204, 60), FrameTime(212, 60)};
    for (float t : holdTimes) expected.push_back({3, "Hold", 2500.0, t});
    expected.push_back({5, "Sick", 4020.0, FrameTime(242, 60)});  // the opponent's note
    ExpectJudgements(r["judgements"], expected);
}

TEST(Simulate, AutoplayHitsEveryNoteOfABuiltInSongSick) {
    SimulateOptions options;
    options.song = "Sample";
    options.autoplay = true;
    options.assets = BOPPER_ASSETS;
    const SimulateRun run = Simulated(options);
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json& r = run.result;
    EXPECT_EQ(r["result"], "SongEnd");
    for (const char* grade : {"None", "Miss", "Shit", "Bad", "Good"}) EXPECT_EQ(r["counts"][grade], 0) << grade;
    EXPECT_GT(r["counts"]["Sick"], 0);
    EXPECT_EQ(r["accuracy"], 1.0);
    EXPECT_EQ(r["longestCombo"], r["counts"]["Sick"]);
    // Each hit heals 0.023; health stops at 2.
    EXPECT_EQ(r["health"], 2.0);
    for (const auto& j : r["judgements"]) {
        EXPECT_TRUE(j["result"] == "Sick" || j["result"] == "Hold") << j.dump();
        const double hit = j["strumTime"].get<double>() / 1000.0;
        if (j["result"] == "Sick" && hit > 0.1) {
            // At the first frame whose song time reached the hit time (an arrow there from the
            // start is placed by the first song time after 0, so a note at 0 goes a frame later).
            EXPECT_GE(j["time"].get<double>(), static_cast<float>(hit) - 1e-6) << j.dump();
            EXPECT_LT(j["time"].get<double>(), hit + 1.0 / 60) << j.dump();
        }
    }
}

TEST(Simulate, AScriptedPressIsJudgedAtTheFirstFrameThatReachedItsTime) {
    // Presses at 0.5, 1.01, 2.1 and 2.2 s on an empty lane: each Miss carries the song time it was
    // judged at. A time that is a frame's own song time (0.5 everywhere; 2.1 and 2.2 at 60 and 50
    // frames per second) is judged at that frame.
    const struct {
        int fps;
        int frames[4];
    } cases[] = {
        {60, {30, 61, 126, 132}},
        {50, {25, 51, 105, 110}},
        {48, {24, 49, 101, 106}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fps);
        SimulateOptions options = ChartOptions("timing_normal.json", "timing_inputs.txt");
        options.fps = c.fps;
        const SimulateRun run = Simulated(options);
        ASSERT_EQ(run.code, 0) << run.err;
        const auto& judgements = run.result["judgements"];
        ASSERT_EQ(judgements.size(), 5u) << judgements.dump();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(judgements[i]["result"], "Miss");
            EXPECT_FLOAT_EQ(judgements[i]["time"].get<float>(), FrameTime(c.frames[i], c.fps)) << "press " << i;
        }
        EXPECT_EQ(judgements[4]["result"], "None");
    }
}

TEST(Simulate, BadInputGivesOneLineOnStderrAndExitCodeTwo) {
    TemporaryFolder folder("simulate-bad");
    ASSERT_TRUE(folder.IsValid());
    const auto chart = [](const char* name) { return ChartOptions(name); };
    const auto song = [](const char* name, const char* difficulty) {
        SimulateOptions o;
        o.song = name;
        o.difficulty = difficulty;
        o.assets = BOPPER_ASSETS;
        return o;
    };
    SimulateOptions autoplayAndInputs = ChartOptions("taps_normal.json", "taps_inputs.txt");
    autoplayAndInputs.autoplay = true;
    SimulateOptions neither;
    neither.assets = BOPPER_ASSETS;
    const auto fps = [](int n) {
        SimulateOptions o = ChartOptions("taps_normal.json");
        o.fps = n;
        return o;
    };
    const auto musicLength = [](double seconds) {
        SimulateOptions o = ChartOptions("taps_normal.json");
        o.musicLength = seconds;
        return o;
    };
    const struct {
        const char* name;
        SimulateOptions options;
        const char* message;
    } cases[] = {
        {"chart that does not import", chart("broken_normal.json"), "Parsing json encountered an error : "},
        {"chart file missing", chart("absent_normal.json"), "absent_normal.json"},
        {"unknown song", song("Nope", "normal"), "simulate: unknown song 'Nope'; the songs are: Sample"},
        {"song without that chart", song("Sample", "hard"), "simulate: Sample has no hard chart; its difficulties: normal"},
        {"unknown difficulty", song("Sample", "extreme"), "simulate: unknown difficulty 'extreme'"},
        {"inputs line that does not parse", ChartOptions("taps_normal.json", "bad_action.txt"),
         "inputs line 3: the action must be down or up, found 'press'"},
        {"lane 4", ChartOptions("taps_normal.json", "lane4.txt"), "inputs line 2: the lane must be 0 to 3, found 4"},
        {"inputs file missing", ChartOptions("taps_normal.json", "absent.txt"), "absent.txt"},
        {"autoplay with inputs", autoplayAndInputs, "simulate: --autoplay and --inputs cannot go together"},
        {"neither chart nor song", neither, "simulate: give either --chart FILE or --song NAME"},
        {"fps 0", fps(0), "simulate: --fps must be 1 to 1000"},
        {"fps a billion", fps(1000000000), "simulate: --fps must be 1 to 1000"},
        {"music of a million seconds", musicLength(1e6), "--music-length must be a number of seconds above 0 and at most 7200"},
        {"music of no length", musicLength(0), "--music-length must be"},
        {"a hold of 1e12 ms is refused at import", chart("endless_hold_normal.json"),
         "section 0, note 0 ends at 999999996.904 s, past the 7200 s (2 hours) a chart may last"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulateOptions options = c.options;
        options.dataDir = folder.Path() / "data";
        const SimulateRun run = Simulated(options);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // No settings, no scores: nothing of the run was kept.
        const fs::path& dataDir = *options.dataDir;
        const bool wroteFiles =
            fs::exists(dataDir) && fs::recursive_directory_iterator(dataDir) != fs::recursive_directory_iterator();
        EXPECT_FALSE(wroteFiles);
    }
}

TEST(Simulate, TheDataDirKeepsTheScoreForTheNextRun) {
    TemporaryFolder folder("simulate-data");
    ASSERT_TRUE(folder.IsValid());
    SimulateOptions options = ChartOptions("taps_normal.json", "taps_inputs.txt");
    options.dataDir = folder.Path() / "data";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const SimulateRun result = Simulated(options);
        ASSERT_EQ(result.code, 0) << result.err;
        auto settings = Settings::Open(*options.dataDir);
        StoredSettings::Scope scope(*settings);
        EXPECT_EQ(GlobalData().SongGetScore("taps_normal"), 690);
        EXPECT_EQ(GlobalData().SongGetBest("taps", SongSelectionMode::normal), 690);
        // The count of finished songs goes on from the first run's.
        EXPECT_EQ(GlobalData().SongCompletedCountForShowRating(), run);
    }
}

TEST(Simulate, SongAndDifficultyNamesMatchInAnyCase) {
    SimulateOptions options;
    options.song = "sAMPLE";
    options.difficulty = "NORMAL";
    options.autoplay = true;
    options.assets = BOPPER_ASSETS;
    const SimulateRun run = Simulated(options);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.result["result"], "SongEnd");
}

TEST(Simulate, AnAutoplayedRunChangesNoStoredProgress) {
    TemporaryFolder folder("simulate-autoplay");
    ASSERT_TRUE(folder.IsValid());
    SimulateOptions options = ChartOptions("taps_normal.json");
    options.autoplay = true;
    options.dataDir = folder.Path();
    const SimulateRun run = Simulated(options);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.result["result"], "SongEnd");
    EXPECT_EQ(run.result["progress"], "unchanged");
    auto settings = Settings::Open(folder.Path());
    EXPECT_FALSE(settings->HasKey("taps_normal"));
    EXPECT_FALSE(settings->HasKey("SongCompletedCountForShowRating"));
    EXPECT_FALSE(settings->HasKey(GlobalData::BestScoreKey("taps", SongSelectionMode::normal)));

    // The same song played by the inputs is the player's own.
    const SimulateRun played = Simulated(ChartOptions("taps_normal.json", "taps_inputs.txt"));
    ASSERT_EQ(played.code, 0) << played.err;
    EXPECT_EQ(played.result["progress"], "stored");
}

TEST(Simulate, AResultTheDataFolderDoesNotTakeIsSaidAndExitsThree) {
    // A database whose every write is refused, as a full disk refuses them.
    TemporaryFolder folder("simulate-full");
    ASSERT_TRUE(folder.IsValid());
    Settings::Open(folder.Path());
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder.Path() / "settings.db").string().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TRIGGER refuse_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"
                               "CREATE TRIGGER refuse_update BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'disk is full'); END;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    SimulateOptions options = ChartOptions("taps_normal.json", "taps_inputs.txt");
    options.dataDir = folder.Path();
    const SimulateRun run = Simulated(options);
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.result["result"], "SongEnd");
    EXPECT_EQ(run.result["progress"], "not stored");
    EXPECT_NE(run.err.find("simulate: the result could not be stored in " + folder.Path().string()), std::string::npos)
        << run.err;
}

// Sets an environment variable for its lifetime, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

TEST(Simulate, WithoutADataDirThePlayersFoldersStayUntouched) {
    TemporaryFolder folder("simulate-home");
    ASSERT_TRUE(folder.IsValid());
    const char* places[] = {"BOPPER_DATA_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME", "TMPDIR"};
    std::vector<fs::path> folders;
    std::vector<std::unique_ptr<ScopedEnv>> env;
    for (const char* name : places) {
        folders.push_back(folder.Path() / name);
        fs::create_directories(folders.back());
        env.push_back(std::make_unique<ScopedEnv>(name, folders.back().string()));
    }
    const SimulateRun run = Simulated(ChartOptions("taps_normal.json", "taps_inputs.txt"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.result["score"], 690);
    // Its own temporary folder (under TMPDIR) is gone with the run, too.
    for (const fs::path& f : folders) EXPECT_TRUE(fs::is_empty(f)) << f;
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Simulate, TheDefaultSettingsReproduceTheRecordedOutputsByteForByte) {
    // golden/cases.tsv names each recorded run; every option of timing and play at its default
    // must leave the rules, and so the printed JSON, exactly as recorded.
    std::istringstream cases(FileText(Fixture("golden/cases.tsv")));
    int count = 0;
    for (std::string line; std::getline(cases, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, chart, inputs;
        int fps = 0;
        ASSERT_TRUE(std::getline(fields, name, '\t') && std::getline(fields, chart, '\t') &&
                    std::getline(fields, inputs, '\t') && (fields >> fps))
            << line;
        SCOPED_TRACE(name);
        SimulateOptions options = ChartOptions(chart.c_str());
        options.fps = fps;
        if (inputs == "autoplay")
            options.autoplay = true;
        else if (inputs != "-")
            options.inputs = Fixture(inputs.c_str());
        const SimulateRun run = Simulated(options);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, FileText(Fixture(("golden/" + name + ".json").c_str())));
        ++count;
    }
    EXPECT_GT(count, 0) << "no case read";
}

// The audio offset: the scripted presses are times of the music the player hears, so presses
// shifted by the offset are judged as the unshifted ones are without it, and the same presses
// unshifted are judged that much earlier (a positive offset) or later.
TEST(Simulate, TheAudioOffsetShiftsTheJudgementAgainstTheMusic) {
    struct Reset {
        ~Reset() { Settings::OverrideForThisRun({}); }
    } reset;
    TemporaryFolder folder("simulate-offset");
    ASSERT_TRUE(folder.IsValid());
    // offset_inputs.txt with every time moved by `seconds`.
    auto shifted = [&](double seconds) {
        std::istringstream in(FileText(Fixture("offset_inputs.txt")));
        const fs::path file = folder.Path() / ("shifted" + std::to_string(static_cast<int>(seconds * 1000)) + ".txt");
        std::ofstream out(file);
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line[0] == '#') continue;
            const std::size_t tab = line.find('\t');
            char time[32];
            std::snprintf(time, sizeof time, "%.3f", std::stod(line.substr(0, tab)) + seconds);
            out << time << line.substr(tab) << "\n";
        }
        return file;
    };
    auto run = [&](int offsetMs, const fs::path& inputs) {
        Settings::OverrideForThisRun({{"timing.audioOffsetMs", std::to_string(offsetMs)}});
        SimulateOptions options = ChartOptions("taps_normal.json");
        options.inputs = inputs;
        options.fps = 200;
        const SimulateRun r = Simulated(options);
        EXPECT_EQ(r.code, 0) << r.err;
        return r.result["judgements"];
    };
    auto results = [](const nlohmann::json& judgements) {
        std::vector<std::string> names;
        for (const auto& j : judgements) names.push_back(j["result"].get<std::string>() + "@" + std::to_string(j["lane"].get<int>()));
        return names;
    };
    const nlohmann::json plain = run(0, Fixture("offset_inputs.txt"));
    const std::vector<std::string> expectedPlain{"Sick@0", "Good@1", "Good@2", "Good@3", "Miss@0", "None@1"};
    EXPECT_EQ(results(plain), expectedPlain);
    struct Case {
        int offsetMs;
        std::vector<std::string> unshifted;  // the same presses, heard that much off
    };
    for (const Case& c : {Case{0, expectedPlain},
                          Case{40, {"Good@0", "Sick@1", "Bad@2", "Good@3", "Miss@0", "None@1"}},
                          Case{-40, {"Good@0", "Good@1", "Good@2", "Shit@3", "Miss@0", "None@1"}}}) {
        SCOPED_TRACE(c.offsetMs);
        const nlohmann::json moved = run(c.offsetMs, shifted(c.offsetMs / 1000.0));
        EXPECT_EQ(results(moved), expectedPlain) << "the presses moved with the offset are judged the same";
        ASSERT_EQ(moved.size(), plain.size());
        for (std::size_t i = 0; i + 1 < plain.size(); ++i)
            EXPECT_NEAR(moved[i]["time"].get<double>(), plain[i]["time"].get<double>(), 0.0051) << "judgement " << i;
        EXPECT_EQ(results(run(c.offsetMs, Fixture("offset_inputs.txt"))), c.unshifted);
    }
}

TEST(Simulate, JudgedAtEventTimeEveryPressKeepsItsOwnOffsetAtAnyFrameRate) {
    // event_time_normal.json: notes 503 ms apart from 1 s, cycling through the lanes, each pressed
    // this far from its hit time. By the game's rule the frame rounds each press up to the song
    // time of the frame after it (at 30 fps up to 67 ms); judged at its event's time, the press
    // keeps its own offset, and so its grade.
    const struct {
        int offsetMs;
        const char* grade;
    } presses[] = {{-160, "Shit"}, {-145, "Bad"}, {-100, "Good"}, {-40, "Good"}, {-20, "Sick"},
                   {-5, "Sick"},   {0, "Sick"},    {5, "Sick"},     {20, "Sick"},  {40, "Good"},
                   {100, "Good"},  {145, "Bad"},   {160, "Shit"}};
    TemporaryFolder folder("simulate-event-time");
    ASSERT_TRUE(folder.IsValid());
    std::ostringstream inputs;
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        const double press = (1000.0 + 503.0 * static_cast<double>(i) + presses[i].offsetMs) / 1000.0;
        inputs << press << '\t' << i % 4 << "\tdown\n" << press + 0.03 << '\t' << i % 4 << "\tup\n";
    }
    const fs::path inputsFile = folder.Path() / "inputs.txt";
    std::ofstream(inputsFile) << inputs.str();
    for (int fps : {30, 60, 144}) {
        SCOPED_TRACE("fps " + std::to_string(fps));
        SimulateOptions options = ChartOptions("event_time_normal.json");
        options.inputs = inputsFile;
        options.fps = fps;
        options.judgeAtEventTime = true;
        const SimulateRun run = Simulated(options);
        ASSERT_EQ(run.code, 0) << run.err;
        const nlohmann::json& judgements = run.result["judgements"];
        ASSERT_EQ(judgements.size(), std::size(presses)) << judgements.dump();
        for (std::size_t i = 0; i < std::size(presses); ++i) {
            const nlohmann::json& j = judgements[i];
            SCOPED_TRACE(j.dump());
            EXPECT_EQ(j["lane"], static_cast<int>(i % 4));
            EXPECT_EQ(j["result"], presses[i].grade);
            ASSERT_TRUE(j["strumTime"].is_number());
            const double judgedMs = j["time"].get<double>() * 1000.0 - j["strumTime"].get<double>();
            EXPECT_NEAR(judgedMs, presses[i].offsetMs, 1.0);
        }
    }
}

}  // namespace
}  // namespace bopper
