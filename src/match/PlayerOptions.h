// PlayerOptions: the player's timing offsets and play options, read from the stored settings when a
// match scene is built and held by the match state for the match's components. Every option at its
// default leaves the match exactly as the game's rules play it: no offset, the chart's own scroll
// speed, arrows travelling up, a press with nothing to hit costing its miss, the judgement drawn
// over the singers, presses judged at the song time of the frame that handles them.
//
// Stored (each read with its default when absent, out of range or of another type, with a warning):
//   "timing.audioOffsetMs"   ms the song time the judge and the lanes see lags the music (-500..500)
//   "timing.visualOffsetMs"  ms ahead the arrows are drawn (-500..500): an arrow is drawn where it
//                            will be this many ms later, so a positive offset suits a screen that
//                            shows things late; it moves only the picture, never the judgement
//   "judge.atEventTime"      1: a press is judged at the song time its input event happened
//   "play.scrollSpeed"       multiplier of the chart's scroll speed (0.25..4)
//   "play.constantScroll"    1: arrows take play.scrollTimeMs on screen whatever the chart's speed
//   "play.scrollTimeMs"      that time, in ms (200..3000)
//   "play.downscroll"        1: arrows travel down to targets near the bottom of the lanes
//   "play.ghostTapping"      1: a press with no note waiting costs nothing
//   "hud.judgementNearTargets" 1: the judgement and a combo counter near the player's targets
//   "hud.offsetMs"           1: with it, an early/late mark and the press's offset in ms
//   "hud.hitErrorBar"        1: a bar under the targets with the last 20 presses against the windows
#pragma once

#include <string_view>

namespace bopper {

struct PlayerOptions {
    static constexpr std::string_view kAudioOffsetMs = "timing.audioOffsetMs";
    static constexpr std::string_view kVisualOffsetMs = "timing.visualOffsetMs";
    static constexpr std::string_view kJudgeAtEventTime = "judge.atEventTime";
    static constexpr std::string_view kScrollSpeed = "play.scrollSpeed";
    static constexpr std::string_view kConstantScroll = "play.constantScroll";
    static constexpr std::string_view kScrollTimeMs = "play.scrollTimeMs";
    static constexpr std::string_view kDownscroll = "play.downscroll";
    static constexpr std::string_view kGhostTapping = "play.ghostTapping";
    static constexpr std::string_view kJudgementNearTargets = "hud.judgementNearTargets";
    static constexpr std::string_view kOffsetMs = "hud.offsetMs";
    static constexpr std::string_view kHitErrorBar = "hud.hitErrorBar";

    static constexpr float kMaxOffsetMs = 500.0f;
    static constexpr float kMinScrollSpeed = 0.25f;
    static constexpr float kMaxScrollSpeed = 4.0f;
    static constexpr float kMinScrollTimeMs = 200.0f;
    static constexpr float kMaxScrollTimeMs = 3000.0f;
    static constexpr float kDefaultScrollTimeMs = 600.0f;

    float audioOffsetMs = 0.0f;
    float visualOffsetMs = 0.0f;
    bool judgeAtEventTime = false;
    float scrollSpeed = 1.0f;
    bool constantScroll = false;
    float scrollTimeMs = kDefaultScrollTimeMs;
    bool downscroll = false;
    bool ghostTapping = false;
    bool judgementNearTargets = false;
    bool offsetMs = false;
    bool hitErrorBar = false;

    // The stored options (StoredSettings); the defaults where nothing is bound.
    static PlayerOptions Stored();
    // Stores every field under its key at once.
    void Store() const;

    // The audio offset in seconds, as the judge and the lanes subtract it from the music's position.
    double AudioOffsetSeconds() const { return audioOffsetMs / 1000.0; }
    double VisualOffsetSeconds() const { return visualOffsetMs / 1000.0; }

    bool operator==(const PlayerOptions&) const = default;
};

}  // namespace bopper
