// MatchWorld: one run of the game for the scene tests — the content (the built-in assets, and the
// generated pictures and songs when asked for), the stored settings in a folder of its own, the
// engine on a headless platform, and the persistent services object as the entry scene leaves it
// (the whole advertisement path on our ad network, headless, with its analytics recorded; a
// recording analytics sink) with a session of the given songs at normal difficulty. Members are declared in the order their teardown needs: the engine goes first.
#pragma once

#include "scenes/GamePlayScene.h"
#include "scenes/MatchAssets.h"
#include "scenes/ServicesObject.h"
#include "../services/AdRig.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "match/GameController.h"
#include "menus/DevTool.h"
#include "menus/GlobalDataManager.h"
#include "services/AdsService.h"
#include "services/AnalyticManager.h"
#include "services/StoredSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bopper::test {

struct MatchWorld {
    struct Options {
        const char* folder = "scene-test";
        int fps = 60;
        // Adds the generated content root (pictures, built-in songs) after the built-in assets.
        bool generatedContent = false;
    };

    LogCapture log;
    TemporaryFolder data;
    std::unique_ptr<Settings> settings = Settings::Open(data.Path());
    StoredSettings::Scope storedSettings{*settings};
    Resources resources;
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    ChartLibrary charts{resources, store};
    Templates templates{resources};
    AnalyticRecorder analytics;
    HeadlessPlatform platform;
    Engine engine{platform};
    std::optional<AdRig> ads;
    GlobalDataManager* global = nullptr;

    MatchWorld(const Options& options, const std::vector<std::string>& songs)
        : data(options.folder), platform(options.fps) {
        GameController::AdsTimeCounter = 0;
        DevTool::OverrideAutoPlayForThisRun(std::nullopt);
        resources.AddRoot(BOPPER_ASSETS);
        if (options.generatedContent) resources.AddRoot(BOPPER_GENERATED_ASSETS);
        engine.GetApplication().persistentDataPath = data.Path().string();
        const ServicesObject services = CreateServicesObject(engine.GetSceneManager(), resources);
        global = services.globalData;
        ads.emplace(engine, resources, settings.get());
        services.ads->Init();
        services.analytics->SetSink(&analytics);
        SessionData& session = global->SessionData();
        session.ClearSession();
        session.Mode = ScreenType::SongSelectionMode;
        session.songMode = SongSelectionMode::normal;
        session.SetTitle(songs.empty() ? std::string() : songs.front());
        session.AddSong(songs);
    }
    ~MatchWorld() { DevTool::OverrideAutoPlayForThisRun(std::nullopt); }
    MatchWorld(const MatchWorld&) = delete;
    MatchWorld& operator=(const MatchWorld&) = delete;

    // A chart document as `song` at normal difficulty, over `musicSeconds` of silent music.
    SongInfoAsset* ImportChart(const std::string& song, std::string_view json, double musicSeconds) {
        SongInfoAsset* chart = charts.Import(song + "_normal", json);
        if (chart) chart->inst = AudioClip::Silent("Music", musicSeconds);
        return chart;
    }

    // Registers the match scene and builds it in the next frame.
    void Start() {
        RegisterGamePlayScene(engine.GetSceneManager(), GamePlayContent{store, resources, charts, templates});
        engine.GetSceneManager().LoadScene("GamePlay");
        engine.StepFrame();
    }

    // The components of type T in the active scene, in hierarchy order: the active ones, or all
    // (the pooled arrows waiting too).
    template <class T>
    std::vector<T*> All(bool includeInactive = false) {
        std::vector<T*> found;
        for (SceneObject* root : engine.GetSceneManager().ActiveScene().RootObjects())
            Collect(*root, found, includeInactive);
        return found;
    }

private:
    template <class T>
    static void Collect(SceneObject& object, std::vector<T*>& found, bool includeInactive) {
        if (T* c = object.GetComponent<T>(); c && (includeInactive || c->IsActiveAndEnabled())) found.push_back(c);
        for (SceneObject* child : object.Children()) Collect(*child, found, includeInactive);
    }
};

}  // namespace bopper::test
