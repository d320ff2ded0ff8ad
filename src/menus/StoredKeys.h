// StoredKeys: every key the game keeps in its stored settings, in one place. Song ids and
// score keys (song + "_" + difficulty) share the same flat namespace as all of these.
#pragma once

#include "services/FirebaseManager.h"

#include <string_view>

namespace bopper {

struct StoredKeys {
    // Progress (GlobalData). Integers.
    static constexpr std::string_view IsVibration = "IsVibration";  // 0 or 1
    // 0 or 1, absent reads 1: the match goes to its pause screen when the window loses focus.
    static constexpr std::string_view pauseOnFocusLoss = "pauseOnFocusLoss";
    static constexpr std::string_view SongCompletedCountForShowRating = "SongCompletedCountForShowRating";  // >= 0
    // Entry scene: 0 or 1.
    static constexpr std::string_view isFirstLaunch = "isFirstLaunch";
    // Entry scene: the ScreenType (an integer) of the screen that built the last session, shown
    // first by the next launch.
    static constexpr std::string_view lastScreen = "entry.lastScreen";
    // Settings screen: the volumes (floats, 0 to 1) and fullscreen (0 or 1). The lane keys are
    // KeyBindings' and the sound card's buffer SdlAudioDevice's.
    static constexpr std::string_view musicVolume = "audio.musicVolume";
    static constexpr std::string_view voiceVolume = "audio.voiceVolume";
    static constexpr std::string_view effectsVolume = "audio.effectsVolume";
    static constexpr std::string_view fullscreen = "video.fullscreen";
    // Story mode: an integer index.
    static constexpr std::string_view storyModeCurSongModelIndex = "storyModeCurSongModelIndex";
    // Rating prompt: 0 or 1, and an integer count.
    static constexpr std::string_view RATING_IS_RATED = "RATING_IS_RATED";
    static constexpr std::string_view RATING_SHOW_COUNT = "RATING_SHOW_COUNT";
    // Developer switches (DevTool): the first two floating-point 1.0 or 0.0, the others integers 1 or 0.
    static constexpr std::string_view IS_AUTO_PLAY = "IS_AUTO_PLAY";
    static constexpr std::string_view IS_DEBUG = "IS_DEBUG";
    static constexpr std::string_view IS_DISABLE_ADS_ANDROID = "IS_DISABLE_ADS_ANDROID";
    static constexpr std::string_view IsOverloadFireBaseConfig = "IsOverloadFireBaseConfig";
    // The developer panel's accepted pass phrases, as salted digests (PassPhraseGuard): a string.
    static constexpr std::string_view DEV_TOOL_PASS_HASHES = "DEV_TOOL_PASS_HASHES";
    // The last remote-configuration document: a string.
    static constexpr std::string_view REMOTE_CONFIG_PREF = FirebaseManager::REMOTE_CONFIG_PREF;
};

}  // namespace bopper
