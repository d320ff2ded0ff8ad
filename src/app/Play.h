// `bopper play` (and `bopper` alone): one song as a person plays it — in a window with sound and
// input, or headless on the virtual clock (asked for, or when no display is available, then with
// autoplay), printing its progress and result. A screenshot at a song time can be written instead;
// headless, only the frame of the shot is drawn.
#pragma once

#include "menus/ScreenType.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bopper {

struct PlayOptions {
    std::string song = "Tutorial";
    std::string difficulty = "normal";
    bool headless = false;
    bool autoplay = false;
    bool fullscreen = false;
    // After the result line: the sound output used, its buffer, its measured rate, the latency
    // below the game and the song clock's largest correction.
    bool latencyReport = false;
    int width = 1280;
    int height = 720;
    // Headless: frames per second of the virtual clock, 1 to 1000.
    int fps = 60;
    // Write the frame at this song time as a PNG and exit (with `screen`: at this many seconds
    // after the menus opened, 1.5 when not given).
    std::optional<std::filesystem::path> screenshot;
    std::optional<double> screenshotAt;
    std::optional<std::filesystem::path> dataDir;  // the player's data folder when absent
    std::filesystem::path font;                    // empty: a system font
    std::filesystem::path assets;
    std::filesystem::path generatedAssets;
    // `bopper` alone: in a window the run opens the menus (the "Entry" scene) and lasts until the
    // window is closed. Without a window it plays the song as above on a first launch (the player
    // has not met the menus yet); later it says that the menus need a window.
    bool menus = false;
    // The menus open on this screen instead of their first one, leaving the first-launch state as
    // it is; with `screenshot`, headless too.
    std::optional<ScreenType> screen;
};

// The process exit code: 0 after the song (or when the player left it), 1 when the run failed,
// 2 for bad input, 3 when a finished song's score could not be stored in the data folder.
// A run on autoplay stores no progress. Song and difficulty names match in any case.
int Play(const PlayOptions& options);

}  // namespace bopper
