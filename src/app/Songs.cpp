// Listing the songs of the asset roots, and the menus' lists as a first start builds them.
#include "app/Songs.h"

#include "app/GameContent.h"
#include "app/SongCatalogue.h"
#include "app/StartUpRun.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "scenes/AdvertisingStart.h"
#include "scenes/ServicesObject.h"
#include "services/StoredSettings.h"

#include <iostream>

namespace bopper {
namespace {

// The song and week lists as a first start builds them: the start-up run headless, with the
// remote configuration fetched (from "remoteConfig.url" when it is set, with --set), on a store of
// its own so that no player's stored document or switch changes what is shown.
void PrintMenuLists(const Resources& resources) {
    // The lists are the answer: the console keeps only warnings and errors beside them.
    struct QuietConsole {
        QuietConsole() { Log::SetConsoleLevel(LogLevel::Warning); }
        ~QuietConsole() { Log::SetConsoleLevel(LogLevel::Log); }
    } quiet;
    TemporaryFolder data("bopper-songs");
    std::unique_ptr<Settings> settings = Settings::Open(data.Path());
    if (!settings) return;
    StoredSettings::Scope bound(*settings);
    Engine engine;
    engine.GetApplication().persistentDataPath = data.Path().string();
    const ServicesObject services = CreateGameServices(engine.GetSceneManager(), resources, *settings);
    // Headless: an ad would complete by itself; a listing asks for none.
    PrepareAdNetwork(engine, settings.get(), nullptr);
    RunStartUp(engine, services, true);
    std::cout << "\nSong selection, in menu order:\n";
    for (const SongSelectionModel& song : services.globalData->SongSelectionDataList())
        std::cout << "  " << song.title() << " (" << song.week() << ")" << (song.isUnlocked() ? "" : " locked") << "\n";
    std::cout << "Story weeks:\n";
    for (const StorySongModel& week : services.globalData->StoryModeDataList()) {
        std::cout << "  " << week.title() << ":";
        for (const std::string& song : week.songList()) std::cout << " " << song;
        std::cout << "\n";
    }
}

}  // namespace

int Songs(const SongsOptions& options) {
    Resources resources;
    resources.AddRoot(options.assets);
    if (!options.generatedAssets.empty()) resources.AddRoot(options.generatedAssets);
    const SongCatalogue catalogue(resources);
    if (catalogue.Songs().empty()) {
        std::cerr << "songs: no song charts under " << options.assets.string() << "\n";
        return 1;
    }
    for (const SongCatalogue::Song& song : catalogue.Songs()) {
        std::cout << song.name << ":";
        for (const std::string& d : song.difficulties) std::cout << " " << d;
        std::cout << "\n";
    }
    PrintMenuLists(resources);
    std::cout.flush();
    return 0;
}

}  // namespace bopper
