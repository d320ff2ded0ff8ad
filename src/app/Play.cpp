// Playing one song: the content, the services and the match scene on the window or the headless
// platform, with the frames drawn, and the run ended when the match leaves for the menus.
#include "app/Play.h"

#include "app/GameContent.h"
#include "app/LogFile.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/storage/DataFolders.h"
#include "engine/storage/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/GameController.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MatchAssets.h"
#include "scenes/ServicesObject.h"
#include "services/AdsService.h"
#include "services/StoredSettings.h"

#include <cmath>
#include <cstdio>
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

}  // namespace

int Play(const PlayOptions& options) {
    if (options.difficulty != "easy" && options.difficulty != "normal" && options.difficulty != "hard")
        return BadInput("play: unknown difficulty '" + options.difficulty + "' (easy, normal or hard)");
    if (options.fps < 1) return BadInput("play: --fps must be 1 or more");
    if (options.width < 16 || options.height < 16) return BadInput("play: the size must be at least 16 x 16");
    if (options.screenshot && !(options.screenshotAt >= 0.0 && std::isfinite(options.screenshotAt)))
        return BadInput("play: --at must be a song time of 0 s or more");

    const DataFolder data = DataFolders::Persistent(options.dataDir ? *options.dataDir : std::filesystem::path{});
    if (!data.ready) return 1;
    LogFile logFile(data.path);

    GameContent content(options.assets, options.generatedAssets);
    SongInfoAsset* chart = content.charts.Find(options.song, options.difficulty);
    if (!chart) return BadInput("play: unknown song or difficulty: " + options.song + " " + options.difficulty);
    auto settings = Settings::Open(data.path);
    StoredSettings::Scope storedSettings(*settings);

    // The window, unless asked not to or there is no display: then headless, playing itself.
    std::unique_ptr<SdlPlatform> window;
    bool autoplay = options.autoplay;
    if (!options.headless) {
        SdlPlatformOptions windowOptions;
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.fullscreen = options.fullscreen;
        windowOptions.audioBufferFrames = SdlAudioDevice::BufferFramesSetting(*settings);
        std::string why;
        window = SdlPlatform::Open(windowOptions, &why);
        if (!window) {
            std::cout << "bopper: " << why << "; playing " << options.song << " headless with autoplay" << std::endl;
            autoplay = true;
        }
    }
    const bool headless = !window;
    struct Restore {
        ~Restore() { DevTool::OverrideAutoPlayForThisRun(std::nullopt); }
    } restore;
    if (autoplay) DevTool::OverrideAutoPlayForThisRun(true);

    HeadlessPlatform headlessPlatform(options.fps);
    IPlatform& platform = window ? static_cast<IPlatform&>(*window) : headlessPlatform;
    Engine engine(platform);
    engine.GetApplication().persistentDataPath = data.path.string();
    engine.GetApplication().temporaryCachePath = DataFolders::Temporary().path.string();

    // Frames are drawn into the window, or offscreen when a headless run takes a screenshot.
    std::optional<OffscreenTarget> offscreen;
    std::optional<FrameRenderer> frames;
    if (window) {
        frames.emplace(engine, window->Renderer(), content.resources, options.width, options.height, options.font);
        window->AttachRenderer(&*frames);
    } else if (options.screenshot) {
        offscreen.emplace(options.width, options.height);
        if (!offscreen->IsValid()) return 1;
        frames.emplace(engine, offscreen->Renderer(), content.resources, options.width, options.height, options.font);
    }

    // A song whose music cannot be played does not start: the player is told, and the run goes
    // back to where it came from (until the menus exist, that ends it).
    if (!chart->inst) {
        const std::string message = "The music of " + options.song + " cannot be played (see bopper.log in " +
                                    data.path.string() + "); the song does not start.";
        std::cerr << "play: " << message << "\n";
        if (window) ShowMessage(engine, message, kMessageSeconds);
        return 1;
    }

    const ServicesObject services = CreateServicesObject(engine.GetSceneManager(), content.resources);
    services.ads->SetSink(&content.noAds);
    StartOneSongSession(services.globalData->SessionData(), options.song, options.difficulty);

    // Until the menus exist, leaving the match for them ends the run.
    bool left = false;
    engine.GetSceneManager().RegisterScene("Entry", [&](Scene&) {
        left = true;
        engine.GetApplication().Quit();
    });
    RegisterGamePlayScene(engine.GetSceneManager(), content.Scene());

    MatchDataAsset& match = content.match;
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
    engine.renderPhase.Add(Delegate<void()>::FromCallable(&watching, &nextProgress, [&] {
        if (window) window->SetTextInput(engine.GetInput().WantsTextInput());
        if (!started) return;
        const double songTime = match.songTime();
        if (headless && songTime >= nextProgress) {
            std::printf("progress: %5.1f s  score %d  health %.2f\n", songTime, match.score(), match.health());
            std::fflush(stdout);
            nextProgress += kProgressEvery;
        }
        if (options.screenshot && !shot && songTime >= options.screenshotAt && frames) {
            shot = true;
            shotFailed = !frames->Backend().SavePng(*options.screenshot);
            engine.GetApplication().Quit();
        }
    }, watching.Token()));

    engine.GetSceneManager().LoadScene("GamePlay");
    if (headless) {
        // The song with its ready delay and countdown, with room to spare.
        const double length = chart->inst ? chart->inst->Length() : 0.0;
        const auto limit = static_cast<std::int64_t>(std::ceil((length + 60.0) * options.fps));
        while (!engine.GetApplication().IsQuitRequested() && !result && engine.GetTime().frameCount < limit)
            engine.StepFrame();
        // A lost match shows its defeat screen; headless nobody is there to choose.
    } else {
        engine.Run();
    }

    if (options.screenshot) {
        if (!shot) {
            std::cerr << "play: the song ended before " << options.screenshotAt << " s; no screenshot\n";
            return 1;
        }
        if (shotFailed) return 1;
        std::cout << "screenshot: " << options.screenshot->string() << " at " << match.songTime() << " s" << std::endl;
        return 0;
    }
    if (!result && !left && headless) {
        std::cerr << "play: the match did not start (see the log)\n";
        return 1;
    }
    std::printf("result: %s  score %d  health %.2f\n",
                !result ? "Left" : *result == GameState::Die ? "Die" : "SongEnd", match.score(), match.health());
    return 0;
}

}  // namespace bopper
