// Playing one song: the content, the services and the match scene on the window or the headless
// platform, with the frames drawn, and the run ended when the match leaves for the menus.
#include "app/Play.h"

#include "app/AlsaMessages.h"
#include "app/CommandBoundary.h"
#include "app/CrashReport.h"
#include "app/DeviceServices.h"
#include "app/GameContent.h"
#include "app/LogFile.h"
#include "app/RunLimits.h"
#include "app/SongCatalogue.h"
#include "app/SongCheck.h"
#include "app/StartUpRun.h"
#include "app/TimingTrace.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderList.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "menus/MatchResults.h"
#include "menus/SettingsMenu.h"
#include "scenes/EntrySceneBuilder.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MatchAssets.h"
#include "scenes/AdvertisingStart.h"
#include "scenes/PlaceholderAdPresenter.h"
#include "scenes/ServicesObject.h"
#include "services/AdsService.h"
#include "services/StoredSettings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace bopper {
namespace {

constexpr double kProgressEvery = 10.0;  // seconds of song time between progress lines

constexpr double kMessageSeconds = 4.0;

// A line of text on a dark screen for `seconds` of real time, or until the window is closed.
void ShowMessage(Engine& engine, const std::string& text, double seconds) {
    Scene& scene = engine.GetSceneManager().ActiveScene();
    SceneObject& cameraObject = scene.CreateObject("MessageCamera");
    cameraObject.GetTransform().localPosition = {0.0f, 0.0f, -10.0f};
    cameraObject.AddComponent<Camera>().backgroundColor = {0.08f, 0.05f, 0.12f, 1.0f};
    SceneObject& canvas = scene.CreateObject("MessageCanvas");
    canvas.AddComponent<Canvas>();
    SceneObject& line = canvas.CreateChild("Message");
    auto& rect = line.AddComponent<RectTransform>();
    rect.sizeDelta = {1600.0f, 400.0f};
    auto& label = line.AddComponent<Text>();
    label.text = text;
    label.color = Color::White();
    label.fontSize = 48;
    const double until = engine.GetTime().realtimeSinceStartup + seconds;
    while (!engine.GetApplication().IsQuitRequested() && engine.GetTime().realtimeSinceStartup < until) engine.StepFrame();
}

int BadInput(const std::string& line) {
    std::cerr << line << "\n";
    return 2;
}

// Whether a file can be written at `file`, found without changing anything: a new file is made
// and removed again, an existing one opened and left as it is.
bool CanWrite(const std::filesystem::path& file, std::string& why) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(file.c_str());
        return true;
    }
    if (errno == EEXIST) {
        fd = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    why = std::strerror(errno);
    return false;
}

// What the sound output says of itself and of the song clock, for --latency-report.
void PrintLatencyReport(const IAudioDevice& device, int bufferAsked, bool headless) {
    const IAudioDevice::Description d = device.Describe();
    std::printf("latency report:\n  output: %s\n", d.output.c_str());
    if (headless || d.bufferFrames <= 0) {
        std::printf("  buffer: none (nothing is played; the song clock counts frames exactly)\n");
    } else {
        std::printf("  buffer: %d frames (asked %d)\n", d.bufferFrames, bufferAsked);
    }
    if (d.measuredRate > 0.0)
        std::printf("  measured device rate: %.1f frames a second\n", d.measuredRate);
    else
        std::printf("  measured device rate: not measured\n");
    std::printf("  latency below the game: %.1f ms\n", d.latency * 1000.0);
    std::printf("  largest clock correction: %.2f ms\n", d.largestCorrection * 1000.0);
    std::fflush(stdout);
}

// The song ends once its music is within this of its end.
constexpr double kSongEndsBefore = 0.1;

// The player's timing over the song, on its own line before the result: the mean offset of the
// hits (above 0: late) and its spread, which the audio offset can take up.
void PrintTiming(const MatchResults& song) {
    if (song.TimedHits() <= 0) return;
    std::printf("timing: mean hit offset %+.0f ms, spread %.0f ms over %d hits\n", song.MeanOffset() * 1000.0,
                song.OffsetSpread() * 1000.0, static_cast<int>(song.TimedHits()));
}

}  // namespace

int Play(const PlayOptions& options) {
    if (options.fps < RunLimits::kMinFps || options.fps > RunLimits::kMaxFps)
        return BadInput("play: --fps must be " + std::to_string(RunLimits::kMinFps) + " to " +
                        std::to_string(RunLimits::kMaxFps));
    if (options.width < 16 || options.height < 16) return BadInput("play: the size must be at least 16 x 16");
    // A screenshot of the menus is taken at a time after they open; one of a match at a song time.
    const bool menuShot = options.menus && options.screen && options.screenshot;
    const double shotAt = options.screenshotAt.value_or(menuShot ? 1.5 : 10.0);
    if (options.screenshot && !(shotAt >= 0.0 && std::isfinite(shotAt) && shotAt <= RunLimits::kMaxMusicSeconds))
        return BadInput("play: --at must be a song time of 0 s or more");
    if (std::string why; options.screenshot && !CanWrite(*options.screenshot, why))
        return BadInput("play: cannot write the screenshot " + options.screenshot->string() + ": " + why);

    GameContent content(options.assets, options.generatedAssets);
    const SongCatalogue::Choice choice = SongCatalogue(content.resources).Choose(options.song, options.difficulty);
    if (!choice.error.empty()) return BadInput("play: " + choice.error);
    const std::string& song = choice.song;

    const DataFolder data = DataFolders::Persistent(options.dataDir ? *options.dataDir : std::filesystem::path{});
    if (!data.ready) return 1;
    LogFile logFile(data.path);
    // Every way out of the run ends the log with it.
    auto finish = [&logFile](int code, const std::string& line) {
        logFile.SetResult(line);
        return code;
    };

    SongInfoAsset* chart = content.charts.Find(song, choice.difficulty);
    if (!chart) {
        return finish(BadInput("play: the chart of " + song + " " + choice.difficulty + " does not import (see bopper.log in " +
                               data.path.string() + ")"),
                      "the chart does not import");
    }
    if (chart->inst && chart->inst->Length() > RunLimits::kMaxMusicSeconds)
        return finish(BadInput("play: the music of " + song + " is longer than two hours"), "the music is too long");
    if (options.screenshot && !menuShot && chart->inst && shotAt > chart->inst->Length() - kSongEndsBefore) {
        char line[160];
        std::snprintf(line, sizeof line, "play: --at %g s is past the end of %s (it ends at %.1f s)", shotAt,
                      song.c_str(), chart->inst->Length() - kSongEndsBefore);
        return finish(BadInput(line), "no screenshot: --at is past the song's end");
    }
    auto settings = Settings::Open(data.path);
    StoredSettings::Scope storedSettings(*settings);
    CrashReport::ReportEarlier(data.path, *settings);
    const CrashReport::Scope crashes(data.path);

    // The window, unless asked not to or there is no display: then headless, playing itself.
    std::unique_ptr<SdlPlatform> window;
    std::string whyNoWindow;
    bool autoplay = options.autoplay;
    if (!options.headless) {
        SdlPlatformOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        // The settings screen's choice, unless the command line asks for fullscreen anyway.
        windowOptions.fullscreen = options.fullscreen || SettingsMenu::StoredFullscreen();
        windowOptions.audioBufferFrames = SdlAudioDevice::BufferFramesSetting(*settings);
        std::string why;
        // The sound card probe's own complaints belong in the log file, not the terminal.
        AlsaMessages::SendToLog();
        window = SdlPlatform::Open(windowOptions, &why);
        if (!window && !options.menus) {
            std::cout << "bopper: " << why << "; playing " << song << " headless with autoplay" << std::endl;
            autoplay = true;
        }
        if (!window && options.menus) whyNoWindow = why;
    }
    const bool headless = !window;
    // The menus need a window; headless they open only to draw a screenshot of a screen. A
    // player who has not met them yet (a first launch) gets the tutorial instead, on autoplay.
    const bool menus = options.menus && (window || menuShot);
    if (options.menus && !menus) {
        const std::string why = whyNoWindow.empty() ? "--headless was given" : whyNoWindow;
        if (options.screen || settings->GetInt("isFirstLaunch", 0) == 1) {
            std::cout << "bopper: the menus need a window (" << why
                      << "); `bopper play --song NAME` plays a song headless" << std::endl;
            return finish(1, "the menus need a window");
        }
        std::cout << "bopper: " << why << "; playing " << song << " headless with autoplay" << std::endl;
        autoplay = true;
    }
    struct Restore {
        ~Restore() { DevTool::OverrideAutoPlayForThisRun(std::nullopt); }
    } restore;
    if (autoplay) DevTool::OverrideAutoPlayForThisRun(true);

    HeadlessPlatform headlessPlatform(options.fps);
    IPlatform& platform = window ? static_cast<IPlatform&>(*window) : headlessPlatform;
    Engine engine(platform);
    engine.GetApplication().persistentDataPath = data.path.string();
    engine.GetApplication().temporaryCachePath = DataFolders::Temporary().path.string();

    // Frames are drawn into the window. A headless run that takes a screenshot draws offscreen
    // the one frame of the shot: the frames before it run undrawn.
    std::optional<OffscreenTarget> offscreen;
    std::optional<FrameRenderer> frames;
    // The undrawn frames still give the cameras and canvases the shot's size (building a frame's
    // list writes it), so the match lays itself out for that shape before the one drawn frame.
    RenderList undrawn;
    if (window) {
        frames.emplace(engine, window->Renderer(), content.resources, options.width, options.height, options.font);
        window->AttachRenderer(&*frames);
    } else if (options.screenshot) {
        offscreen.emplace(options.width, options.height);
        if (!offscreen->IsValid()) return finish(1, "no screenshot: the offscreen target cannot be made");
    }

    // A song whose music cannot be played does not start: the player is told, and the run goes
    // back to where it came from (until the menus exist, that ends it).
    if (!chart->inst) {
        const std::string message = "The music of " + song + " cannot be played (see bopper.log in " +
                                    data.path.string() + "); the song does not start.";
        std::cerr << "play: " << message << "\n";
        if (window) ShowMessage(engine, message, kMessageSeconds);
        return finish(1, "the music cannot be played; the song did not start");
    }

    // The services and the start-up that brings them up: the lists are built once it is done.
    const ServicesObject services = CreateGameServices(engine.GetSceneManager(), content.resources, *settings,
                                                       menus ? options.screen : std::nullopt);
    // In a window our ad network's ads are our own advertisement, which the player watches and
    // closes; headless nobody is there to, and a shown ad completes by itself.
    PlaceholderAdPresenter placeholderAds(engine.GetSceneManager(), content.store);
    PrepareAdNetwork(engine, settings.get(), window ? &placeholderAds : nullptr);
    // The reminders (those of an earlier run cancelled) and the player's country, looked up once.
    StartLocalPushService(*services.object, *settings);
    StartLocationService(*services.object);
    // In a window, `bopper` alone opens the menus, which build their own sessions; a run for one
    // song ends when the match leaves for the menus.
    // The menus offer only the songs that can be played, and say why the others cannot.
    if (menus) services.globalData->SetSongCheck(MakeSongCheck(content.resources));
    if (!menus) StartOneSongSession(services.globalData->SessionData(), song, choice.difficulty);
    // A run that plays itself for the command line leaves the player's progress as it was.
    services.globalData->SetKeepsProgress(!autoplay);

    bool left = false;
    if (menus) {
        RegisterEntryScene(engine.GetSceneManager(), {content.resources, content.store, options.screen});
    } else {
        engine.GetSceneManager().RegisterScene("Entry", [&](Scene&) {
            left = true;
            engine.GetApplication().Quit();
        });
    }
    RegisterGamePlayScene(engine.GetSceneManager(), content.Scene());

    MatchDataAsset& match = content.match;
    const TimingTrace trace(engine, match);
    std::optional<GameState> result;
    bool started = false;
    double nextProgress = kProgressEvery;
    bool shot = false, shotFailed = false;
    Lifetime watching;
    for (GameState s : {GameState::SongEnd, GameState::Die})
        match.gameState->AddListener(s, Delegate<void()>::FromCallable(&watching, &result, [&result, s] { result = s; },
                                                                       watching.Token()));
    match.gameState->AddListener(GameState::Start,
                                 Delegate<void()>::FromCallable(&watching, &started, [&] { started = true; }, watching.Token()));
    // After the frame is drawn: the progress line, and the screenshot once its time has come.
    auto takeShot = [&] {
        if (!frames) {
            frames.emplace(engine, offscreen->Renderer(), content.resources, options.width, options.height, options.font);
            frames->Render();
        }
        shot = true;
        shotFailed = !frames->Backend().SavePng(*options.screenshot);
        engine.GetApplication().Quit();
    };
    engine.renderPhase.Add(Delegate<void()>::FromCallable(&watching, &nextProgress, [&] {
        if (window) window->SetTextInput(engine.GetInput().WantsTextInput());
        if (offscreen && !frames) undrawn.Build(engine, options.width, options.height);
        if (menuShot) {
            if (!shot && engine.GetTime().unscaledTime >= shotAt) takeShot();
            return;
        }
        if (!started) return;
        const double songTime = match.songTime();
        if (headless && songTime >= nextProgress) {
            std::printf("progress: %5.1f s  score %d  health %.2f\n", songTime, match.score(), match.health());
            std::fflush(stdout);
            nextProgress += kProgressEvery;
        }
        if (options.screenshot && !shot && songTime >= shotAt) takeShot();
    }, watching.Token()));

    // The menus show their loading screen while the start-up runs; a match starts once the lists
    // it plays from are built.
    if (menus) engine.GetSceneManager().LoadScene("Entry");
    if (RunStartUp(engine, services, headless) && !menus) engine.GetSceneManager().LoadScene("GamePlay");
    if (headless) {
        // The song with its ready delay and countdown, with room to spare.
        const double length = menuShot ? shotAt : chart->inst ? chart->inst->Length() : 0.0;
        const auto limit = static_cast<std::int64_t>(std::ceil((length + 60.0) * options.fps));
        while (!engine.GetApplication().IsQuitRequested() && !result && engine.GetTime().frameCount < limit) {
            engine.StepFrame();
            CommandBoundary::StopIfOutOfMemory();
        }
        // A lost match shows its defeat screen; headless nobody is there to choose.
    } else {
        while (!engine.GetApplication().IsQuitRequested()) {
            engine.StepFrame();
            CommandBoundary::StopIfOutOfMemory();
        }
    }

    if (options.screenshot) {
        if (!shot && menuShot) {
            std::cerr << "play: the menus were closed before " << shotAt << " s; no screenshot\n";
            return finish(1, "no screenshot: the menus were closed before its time");
        }
        if (!shot) {
            std::cerr << "play: the song ended before " << shotAt << " s; no screenshot\n";
            return finish(1, "no screenshot: the song ended before its time");
        }
        if (shotFailed) return finish(1, "the screenshot could not be written");
        if (menuShot) {
            std::cout << "screenshot: " << options.screenshot->string() << " of the " << ScreenTypeName(*options.screen)
                      << " screen" << std::endl;
            return finish(0, "screenshot: " + options.screenshot->string());
        }
        std::cout << "screenshot: " << options.screenshot->string() << " at " << match.songTime() << " s" << std::endl;
        return finish(0, "screenshot: " + options.screenshot->string());
    }
    if (menus) {
        settings->Save();
        if (!settings->IsPersistent() || settings->HasUnsavedChanges()) {
            std::printf("menus closed  NOT STORED: the data folder %s cannot be written\n", data.path.string().c_str());
            return finish(3, "menus closed; the progress could not be stored");
        }
        std::printf("menus closed\n");
        if (options.latencyReport) PrintLatencyReport(engine.GetAudio().Device(), SdlAudioDevice::BufferFramesSetting(*settings), headless);
        return finish(0, "menus closed");
    }
    if (!result && !left && headless) {
        std::cerr << "play: the match did not start (see the log)\n";
        return finish(1, "the match did not start");
    }

    // A finished song's score is the player's progress; one that could not be stored is said.
    int code = 0;
    std::string progress;
    if (result == GameState::SongEnd) {
        if (autoplay) {
            progress = "  (autoplay: progress unchanged)";
        } else {
            settings->Save();
            if (!settings->IsPersistent() || settings->HasUnsavedChanges()) {
                progress = "  NOT STORED: the data folder " + data.path.string() + " cannot be written";
                code = 3;
            }
        }
    }
    const char* what = !result                     ? "Quit (the player left the song)"
                       : *result == GameState::Die ? "Die (out of health)"
                                                   : "SongEnd (the song is finished)";
    char line[200];
    std::snprintf(line, sizeof line, "result: %s  score %d  health %.2f", what, match.score(), match.health());
    if (result == GameState::SongEnd) {
        // The player's results as the match counted them for the session.
        const MatchResults& song = services.globalData->SessionData().LastSongResults;
        const std::size_t used = std::strlen(line);
        std::snprintf(line + used, sizeof line - used, "  accuracy %.2f%%  longest combo %d", song.Accuracy() * 100.0,
                      static_cast<int>(song.longestCombo));
    }
    if (result == GameState::SongEnd) PrintTiming(services.globalData->SessionData().LastSongResults);
    std::printf("%s%s\n", line, progress.c_str());
    std::fflush(stdout);
    if (options.latencyReport) PrintLatencyReport(engine.GetAudio().Device(), SdlAudioDevice::BufferFramesSetting(*settings), headless);
    return finish(code, line + progress);
}

}  // namespace bopper
