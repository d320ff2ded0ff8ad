// bopper play run in-process, headless: the Tutorial played to its end with progress lines, a
// screenshot at a song time, a song whose music cannot be played, and bad input.
#include "app/Play.h"
#include "engine/storage/TemporaryFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
    EXPECT_NE(run.out.find("result: SongEnd"), std::string::npos) << run.out;
    // The log went to the data folder, not the console.
    EXPECT_TRUE(fs::exists(data.Path() / "bopper.log"));
    EXPECT_EQ(run.out.find("[log]"), std::string::npos);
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
                          {"NoSuchSong", "normal", "unknown song or difficulty: NoSuchSong normal"}};
    for (const Case& c : cases) {
        PlayOptions options = Options();
        options.song = c.song;
        options.difficulty = c.difficulty;
        const PlayRun run = Run(options);
        EXPECT_EQ(run.code, 2) << c.song;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace bopper
