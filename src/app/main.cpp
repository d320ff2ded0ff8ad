// bopper: the game's command line.
#include "app/CheckChart.h"
#include "app/CommandBoundary.h"
#include "app/Notifications.h"
#include "app/Play.h"
#include "app/Simulate.h"
#include "app/Songs.h"
#include "engine/storage/Settings.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
    CLI::App app{"Bopper: a rhythm duel game"};
    app.require_subcommand(0, 1);
    app.set_version_flag("--version", "bopper " BOPPER_VERSION);

    // The common options (--assets, --data-dir, --set, the window and run options) belong to the
    // whole command line: every command falls through to them, so they go before or after its name.
    std::string assets = BOPPER_ASSETS_DIR;
    std::string dataDir;
    app.add_option("--assets", assets, "Folder of the built-in content")->capture_default_str();

    CLI::App* songs = app.add_subcommand("songs", "List the songs and their difficulties");

    CLI::App* notifications = app.add_subcommand("notifications", "List the scheduled reminder notifications");
    notifications->add_option("--data-dir", dataDir, "Data folder (default: the player's own)");

    std::string chartFile;
    CLI::App* check = app.add_subcommand("check-chart", "Validate a chart and print its summary");
    check->add_option("FILE", chartFile, "Chart document (JSON)")->required();

    bopper::SimulateOptions sim;
    std::string simChart, simInputs;
    double musicLength = 0;
    CLI::App* simulate = app.add_subcommand("simulate", "Run one match headless and print its result as JSON");
    simulate->add_option("--chart", simChart, "Chart document (JSON)");
    simulate->add_option("--song", sim.song, "Song (any case; `bopper songs` lists them)");
    simulate->add_option("--difficulty", sim.difficulty, "easy, normal or hard (any case)")->capture_default_str();
    auto* lengthOption =
        simulate->add_option("--music-length", musicLength,
                             "With --chart: seconds of silent music, at most 7200 (default: last note end + 2 s)");
    simulate->add_option("--inputs", simInputs, "Key presses: tab-separated lines 'time lane down|up'");
    simulate->add_flag("--autoplay", sim.autoplay, "The player's arrows play themselves, for this run only");
    simulate->add_option("--fps", sim.fps, "Frames per second of the virtual clock, 1 to 1000")->capture_default_str();
    simulate->add_option("--data-dir", dataDir, "Data folder (default: a fresh temporary one)");
    simulate->add_flag("--judge-at-event-time", sim.judgeAtEventTime,
                       "Judge each press at its own song time, not the frame's (judge.atEventTime for this run)");

    // Playing: `bopper play --song NAME`, or `bopper` alone for the Tutorial; the window options
    // apply to both.
    bopper::PlayOptions play;
    std::string screenshot, screen;
    double screenshotAt = 10.0;
    CLI::App* playCommand = app.add_subcommand("play", "Play one song (default: the Tutorial)");
    playCommand->add_option("--song", play.song, "Song (any case; `bopper songs` lists them)")->capture_default_str();
    playCommand->add_option("--difficulty", play.difficulty, "easy, normal or hard (any case)")->capture_default_str();
    for (CLI::App* on : {&app, playCommand}) {
        on->add_flag("--headless", play.headless, "No window: the virtual clock at full speed");
        on->add_flag("--autoplay", play.autoplay, "The player's arrows play themselves, for this run only");
        on->add_flag("--fullscreen", play.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles)");
        on->add_flag("--latency-report", play.latencyReport,
                     "At the end, print the sound output used, its buffer, its measured rate, the latency below the "
                     "game and the song clock's largest correction");
        on->add_option("--screenshot", screenshot, "Write the frame at --at seconds of song time as a PNG, then exit");
        on->add_option("--at", screenshotAt, "Song time of the screenshot, in seconds (menus: seconds after they open, 1.5)")
            ->capture_default_str();
        on->add_option("--width", play.width, "Window or screenshot width in pixels")->capture_default_str();
        on->add_option("--height", play.height, "Window or screenshot height in pixels")->capture_default_str();
        on->add_option("--fps", play.fps, "Headless: frames per second of the virtual clock, 1 to 1000")
            ->capture_default_str();
        on->add_option("--data-dir", dataDir, "Data folder (default: the player's own)");
        on->add_option("--font", play.font, "TrueType font for the labels (default: a system font)");
    }

    app.add_option("--screen", screen,
                   "Open the menus on this screen: Entry, StoryMode, SongSelectionMode or Creative (with --screenshot, "
                   "headless too)");

    // Settings for this run only, on every command.
    std::vector<std::string> overrides;
    for (CLI::App* on : {&app, songs, notifications, check, simulate, playCommand})
        on->add_option("--set", overrides, "KEY=VALUE: a stored setting's value for this run only, not stored (repeatable)");

    for (CLI::App* command : {songs, notifications, check, simulate, playCommand}) {
        command->fallthrough();
        command->footer("The common options (bopper --help) go before or after the command's name.");
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    std::vector<std::pair<std::string, std::string>> settings;
    for (const std::string& entry : overrides) {
        const auto equals = entry.find('=');
        const bool control = std::any_of(entry.begin(), entry.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
        if (equals == std::string::npos || equals == 0 || control) {
            std::cerr << "bopper: --set wants KEY=VALUE (a key, then '=', then the value)\n";
            return 2;
        }
        settings.emplace_back(entry.substr(0, equals), entry.substr(equals + 1));
    }
    bopper::Settings::OverrideForThisRun(std::move(settings));

    // Whatever a command lets escape (memory running out, above all) ends it with one line.
    if (songs->parsed()) {
        return bopper::CommandBoundary::Run("songs", [&] {
            return bopper::Songs({assets, BOPPER_GENERATED_ASSETS_DIR});
        });
    }
    if (notifications->parsed()) {
        bopper::NotificationsOptions listing;
        if (!dataDir.empty()) listing.dataDir = dataDir;
        return bopper::CommandBoundary::Run("notifications", [&] { return bopper::Notifications(listing); });
    }
    if (check->parsed()) return bopper::CommandBoundary::Run("check-chart", [&] { return bopper::CheckChart(chartFile); });
    if (simulate->parsed()) {
        if (!simChart.empty()) sim.chart = simChart;
        if (!simInputs.empty()) sim.inputs = simInputs;
        if (!dataDir.empty()) sim.dataDir = dataDir;
        // --autoplay and --fps given before the name are the simulation's too.
        if (app.get_option("--autoplay")->count() > 0) sim.autoplay = true;
        if (app.get_option("--fps")->count() > 0 && simulate->get_option("--fps")->count() == 0) sim.fps = play.fps;
        if (lengthOption->count() > 0) sim.musicLength = musicLength;
        sim.assets = assets;
        // The built-in songs, generated into the build folder from assets/songs.
        sim.generatedAssets = BOPPER_GENERATED_ASSETS_DIR;
        return bopper::CommandBoundary::Run("simulate", [&] { return bopper::Simulate(sim); });
    }

    if (!screenshot.empty()) play.screenshot = screenshot;
    if (app.get_option("--screen")->count() > 0) {
        play.screen = bopper::ScreenTypeNamed(screen);
        if (!play.screen || *play.screen == bopper::ScreenType::Loading) {
            std::cerr << "bopper: --screen must be Entry, StoryMode, SongSelectionMode or Creative\n";
            return 2;
        }
    }
    bool atGiven = false;
    for (CLI::App* on : {&app, playCommand}) atGiven = atGiven || on->get_option("--at")->count() > 0;
    if (atGiven || !play.screen) play.screenshotAt = screenshotAt;
    if (!dataDir.empty()) play.dataDir = dataDir;
    play.assets = assets;
    // `bopper` alone opens the menus; a screenshot run plays its one song unless it names a screen.
    play.menus = !playCommand->parsed() && (!play.screenshot || play.screen);
    if (playCommand->parsed() && play.screen) {
        std::cerr << "bopper: --screen opens the menus; it does not go with play\n";
        return 2;
    }
    play.generatedAssets = BOPPER_GENERATED_ASSETS_DIR;
    return bopper::CommandBoundary::Run("play", [&] { return bopper::Play(play); });
}
