// bopper play run in-process, headless: the Tutorial played to its end with progress lines and
// its log, autoplay that stores nothing, names in any case, a screenshot at a song time and
// those that cannot be taken, a song whose music cannot be played, and bad input.
#include "app/CrashReport.h"
#include "app/Play.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/web/LoopbackServer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace bopper {
namespace {

namespace fs = std::filesystem;

struct PlayRun {
    int code = -1;
    std::string out, err;
};

class PlayTest : public ::testing::Test {
protected:
    PlayOptions Options() const {
        PlayOptions options;
        options.headless = true;
        options.autoplay = true;
        options.dataDir = data.Path();
        options.assets = BOPPER_ASSETS;
        options.generatedAssets = BOPPER_GENERATED_ASSETS_DIR;
        return options;
    }
    static PlayRun Run(const PlayOptions& options) {
        PlayRun run;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        run.code = Play(options);
        run.out = ::testing::internal::GetCapturedStdout();
        run.err = ::testing::internal::GetCapturedStderr();
        return run;
    }

    TemporaryFolder data{"bopper-play"};
};

TEST_F(PlayTest, TheTutorialPlaysToItsEndWithProgress) {
    const PlayRun run = Run(Options());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("progress:  10.0 s"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("result: SongEnd (the song is finished)  score "), std::string::npos) << run.out;
    // Autoplayed: every note Sick.
    EXPECT_NE(run.out.find("  accuracy 100.00%  longest combo "), std::string::npos) << run.out;
    // The log went to the data folder, not the console, and ends with the result.
    EXPECT_EQ(run.out.find("[log]"), std::string::npos);
    std::ifstream log(data.Path() / "bopper.log");
    std::string line, last;
    int lines = 0;
    const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[\w+\] .*)");
    while (std::getline(log, line)) {
        ++lines;
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;
        last = line;
    }
    EXPECT_GT(lines, 1);
    EXPECT_NE(last.find("[log] result: SongEnd (the song is finished)  score "), std::string::npos) << last;
}

// A one-song run starts its match only once the start-up has built the lists: after the
// configuration server's answer, which the headless start-up waits for in real time.
TEST_F(PlayTest, AOneSongRunStartsItsMatchOnceTheStartUpHasBuiltTheLists) {
    test::LoopbackServer server;
    server.Routes().Get("/doc.json", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::ifstream in(std::string(BOPPER_ASSETS) + "/configs/firebaseconfig.json");
        res.set_content(std::string(std::istreambuf_iterator<char>(in), {}), "application/json");
    });
    server.Start();
    Settings::OverrideForThisRun({{"remoteConfig.url", server.Url("/doc.json")}});
    const PlayRun run = Run(Options());
    Settings::OverrideForThisRun({});
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream log(data.Path() / "bopper.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);) lines.push_back(line);
    const auto at = [&](std::string_view part) {
        return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }) -
               lines.begin();
    };
    const auto total = static_cast<std::ptrdiff_t>(lines.size());
    ASSERT_LT(at("Firebase:ParseConfigh: timeout: False :offline: False"), total);
    EXPECT_LT(at("[RemoteConfig] [RemoteConfig] Fetch completed successfully!"),
              at("Firebase:ParseConfigh: timeout: False :offline: False"));
    EXPECT_LT(at("ShowFirstScreen"), at("[GameController] | LoadSongData"));
    EXPECT_LT(at("[GameController] | LoadSongData"), total);
}

TEST_F(PlayTest, AnAutoplayedRunChangesNoStoredProgress) {
    const PlayRun run = Run(Options());
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("(autoplay: progress unchanged)"), std::string::npos) << run.out;
    auto settings = Settings::Open(data.Path());
    EXPECT_FALSE(settings->HasKey("Tutorial_normal"));
    EXPECT_FALSE(settings->HasKey("SongCompletedCountForShowRating"));
}

TEST_F(PlayTest, SongAndDifficultyNamesMatchInAnyCase) {
    PlayOptions options = Options();
    options.song = "tUTORIAL";
    options.difficulty = "Easy";
    const PlayRun run = Run(options);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("result: SongEnd"), std::string::npos) << run.out;
}

TEST_F(PlayTest, AScreenshotThatCannotBeTakenIsRefusedBeforeTheSongStarts) {
    struct Case {
        const char* name;
        fs::path file;
        double at;
        const char* says;
    };
    const Case cases[] = {
        {"a folder that is not there", data.Path() / "no-such-folder" / "shot.png", 5.0, "play: cannot write the screenshot "},
        {"a time past the song's end", data.Path() / "shot.png", 500.0, "play: --at 500 s is past the end of Tutorial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayOptions options = Options();
        options.screenshot = c.file;
        options.screenshotAt = c.at;
        const PlayRun run = Run(options);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        // Not one frame of the song ran.
        EXPECT_EQ(run.out.find("progress:"), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(c.file));
    }
}

TEST_F(PlayTest, AScreenshotIsTakenAtItsSongTime) {
    PlayOptions options = Options();
    options.song = "Moonlit";
    options.screenshot = data.Path() / "shot.png";
    options.screenshotAt = 12.5;
    options.width = 320;
    options.height = 180;
    const PlayRun run = Run(options);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("screenshot: "), std::string::npos);
    EXPECT_EQ(run.out.find("result:"), std::string::npos);  // it stopped there
    SDL_Surface* shot = IMG_Load(options.screenshot->string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 320);
    EXPECT_EQ(shot->h, 180);
    SDL_FreeSurface(shot);
}

// The frames before the shot are not drawn, yet the match must be laid out for the shot's shape:
// on a tall shot the player's lane targets stand in a row near the top of the right half (grey
// arrows), where a match laid out for the default wide screen shows only sky.
TEST_F(PlayTest, AnUndrawnRunLaysTheMatchOutForTheShotsShape) {
    PlayOptions options = Options();
    options.song = "Bootup";
    options.screenshot = data.Path() / "tall.png";
    options.screenshotAt = 30.0;
    options.width = 360;
    options.height = 640;
    const PlayRun run = Run(options);
    ASSERT_EQ(run.code, 0) << run.err;
    SDL_Surface* loaded = IMG_Load(options.screenshot->string().c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    int grey = 0;
    const auto* pixels = static_cast<const Uint8*>(shot->pixels);
    for (int y = shot->h * 3 / 100; y < shot->h * 10 / 100; ++y) {
        for (int x = shot->w * 55 / 100; x < shot->w * 95 / 100; ++x) {
            const Uint8* p = pixels + y * shot->pitch + x * 4;
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            if (hi < 170 && hi - lo < 24) ++grey;
        }
    }
    SDL_FreeSurface(shot);
    EXPECT_GT(grey, 200) << "no lane targets near the top of the right half";
}

// Headless, the menus open only to draw a screen; a player who has met them is told they need a
// window, and nothing stored changes either way.
TEST_F(PlayTest, TheMenusNeedAWindowButAScreenIsDrawnHeadless) {
    Settings::Open(data.Path())->SetInt("isFirstLaunch", 1);
    // An earlier run crashed: this one's log tells of it.
    std::ofstream(data.Path() / CrashReport::FileName(1798156800)) << "signal 11 (SIGSEGV, an invalid memory access)\n";
    PlayOptions options = Options();
    options.menus = true;
    const PlayRun refused = Run(options);
    EXPECT_EQ(refused.code, 1);
    std::ifstream logFile(data.Path() / "bopper.log");
    const std::string logged{std::istreambuf_iterator<char>(logFile), std::istreambuf_iterator<char>()};
    EXPECT_NE(logged.find("an earlier run crashed (signal 11"), std::string::npos) << logged;
    EXPECT_NE(refused.out.find("bopper: the menus need a window (--headless was given)"), std::string::npos)
        << refused.out;
    EXPECT_EQ(refused.out.find("progress:"), std::string::npos);

    TemporaryFolder fresh{"bopper-play-fresh"};
    for (const auto& [screen, name] : {std::pair{ScreenType::Entry, "Entry"}, {ScreenType::StoryMode, "StoryMode"},
                                       {ScreenType::SongSelectionMode, "SongSelectionMode"},
                                       {ScreenType::Creative, "Creative"}}) {
        SCOPED_TRACE(name);
        options.dataDir = fresh.Path();
        options.screen = screen;
        options.screenshot = fresh.Path() / (std::string(name) + ".png");
        options.width = 480;
        options.height = 270;
        const PlayRun run = Run(options);
        ASSERT_EQ(run.code, 0) << run.err << run.out;
        EXPECT_NE(run.out.find(std::string("of the ") + name + " screen"), std::string::npos) << run.out;
        SDL_Surface* loaded = IMG_Load(options.screenshot->string().c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->w, 480);
        // A drawn menu: buttons and words, not one flat colour.
        const auto* pixels = static_cast<const Uint32*>(shot->pixels);
        const int count = shot->w * shot->h;
        int differing = 0;
        for (int i = 0; i < count; ++i) differing += pixels[i] != pixels[0];
        SDL_FreeSurface(shot);
        EXPECT_GT(differing, count / 50);
    }
    // Drawing the Entry screen on a first launch did not use up the tutorial.
    EXPECT_EQ(Settings::Open(fresh.Path())->GetInt("isFirstLaunch", 0), 0);
}

TEST_F(PlayTest, ASongWhoseMusicCannotBePlayedDoesNotStart) {
    // The built-in content, with the Tutorial's music replaced by something that is not sound.
    TemporaryFolder overlay{"bopper-play-assets"};
    fs::create_directories(overlay.Path() / "SongData");
    std::ofstream(overlay.Path() / "SongData" / "Tutorial_Inst.ogg") << "not a sound file";
    PlayOptions options = Options();
    fs::copy(BOPPER_ASSETS, overlay.Path(), fs::copy_options::recursive | fs::copy_options::skip_existing);
    options.assets = overlay.Path();
    const PlayRun run = Run(options);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("The music of Tutorial cannot be played"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Tutorial_Inst.ogg"), std::string::npos);  // the decoder's error names the file
    EXPECT_EQ(run.out.find("result:"), std::string::npos);
}

TEST_F(PlayTest, BadInputIsOneLineAndCodeTwo) {
    struct Case {
        const char* song;
        const char* difficulty;
        const char* says;
    };
    const Case cases[] = {{"Tutorial", "expert", "unknown difficulty 'expert'"},
                          {"NoSuchSong", "normal", "play: unknown song 'NoSuchSong'; the songs are: Bootup, "},
                          {"Sample", "hard", "play: Sample has no hard chart; its difficulties: normal"}};
    for (const Case& c : cases) {
        PlayOptions options = Options();
        options.song = c.song;
        options.difficulty = c.difficulty;
        const PlayRun run = Run(options);
        EXPECT_EQ(run.code, 2) << c.song;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    for (int fps : {0, 1001, 1000000000}) {
        PlayOptions options = Options();
        options.fps = fps;
        const PlayRun run = Run(options);
        EXPECT_EQ(run.code, 2) << fps;
        EXPECT_EQ(run.err, "play: --fps must be 1 to 1000\n");
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace bopper
