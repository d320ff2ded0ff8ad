// The match audio: the song clock, the song's end, vocal muting, pause, resume, focus and the
// player's stored volumes.
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "scenes/MatchAssets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "menus/StoredKeys.h"
#include "services/StoredSettings.h"
#include "stage/AudioController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bopper {
namespace {

// A match scene reduced to its sound: the two sources and the audio component, with a song of
// silent tracks (no vocal track when voiceSeconds is 0).
struct AudioRig {
    // Members are built in this order and torn down in reverse, so the log is ready before the
    // engine and the controller exist and outlasts them both.
    LogCapture log;
    AssetStore store;  // outlives the scene, as the shared assets do
    // Declared ahead of the engine, which is constructed from it.
    HeadlessPlatform platform;
    Engine engine{platform};
    MatchDataAsset& match = CreateMatchAssets(store);
    SceneObject& object = engine.GetSceneManager().CreateObject("Audio");
    AudioSource* music = nullptr;
    AudioSource* voice = nullptr;
    AudioController* audio = nullptr;

    // The sources and the match are assigned while the object is inactive, because the controller
    // needs them when activation wakes it. The clips can come after that, since it takes them from
    // the song info only at Start. With the default 60 fps, frame n stands for n/60 s of song.
    explicit AudioRig(int fps = 60, double musicSeconds = 60.0, double voiceSeconds = 60.0) : platform(fps) {
        object.SetActive(false);  // it subscribes when it wakes
        music = &object.CreateChild("Music").AddComponent<AudioSource>();
        voice = &object.CreateChild("Voice").AddComponent<AudioSource>();
        audio = &object.AddComponent<AudioController>();
        audio->music = music;
        audio->voice = voice;
        audio->match = &match;
        object.SetActive(true);
        match.songInfo->inst = AudioClip::Silent("Inst", musicSeconds);
        match.songInfo->voice = voiceSeconds > 0 ? AudioClip::Silent("Voices", voiceSeconds) : nullptr;
    }

    void Set(GameState state) { match.gameState->SetState(state); }
    GameState State() const { return match.gameState->Current(); }
    // The second argument is null for each judgement, so the muting tests rest on the result
    // alone.
    void Judge(InputResult result, std::int32_t lane = 1) { match.noteInputAccuracy->Publish(lane, nullptr, result); }
    void Turn(PlayerType player) { match.playerTurn->SetData(player, true); }
};

// Divides in double and rounds to float once, which lets the tests compare song times with exact
// equality instead of a tolerance. At(30, 60) is 0.5.
float At(int frame, int fps) { return static_cast<float>(frame / static_cast<double>(fps)); }

// Steps a whole song frame by frame and compares each published position with the ideal one, then
// checks that the end has released both sources and stopped the clock.
TEST(AudioController, PublishesTheMusicPositionEveryFrameAndEndsTheSongJustBeforeTheMusic) {
    struct Case {
        double musicSeconds;
        int fps;
        // For 60 s the limit is 59.9 s: at 60 fps that is frame 3594 exactly, at 144 fps it is
        // 8625.6, so frame 8626 is the first one past it.
        int endFrame;  // the first frame whose position is at or past the end less 0.1 s
    };
    for (const Case& c : {
             Case{60.0, 60, 3594},
             Case{180.0, 60, 10794},
             Case{60.0, 144, 8626},
             Case{0.05, 60, 0},  // shorter than the margin: over as soon as it starts
         }) {
        SCOPED_TRACE(std::to_string(c.musicSeconds) + " s at " + std::to_string(c.fps) + " fps");
        AudioRig rig(c.fps, c.musicSeconds);
        // 93.2 lies beyond the end of a 60 s song, so a Start that kept the old value would show
        // up in the zero check below.
        rig.match.SetSongTime(93.2f);  // left over from an earlier match
        rig.Set(GameState::Start);
        int frame = 0;
        int wrong = 0;
        int first = -1;
        // The 0.05 s song is already over when Set returns, since position 0 is past 0.05 - 0.1.
        // The loop is then skipped and frame stays 0, as its case expects.
        if (rig.State() != GameState::SongEnd) {
            EXPECT_EQ(rig.match.songTime(), 0.0f);
            // The ten spare frames bound the loop: a song that fails to end leaves frame too high
            // and fails the comparison below instead of hanging the test.
            while (frame < c.endFrame + 10) {
                rig.engine.StepFrame();
                ++frame;
                // Leaves before the comparison, because the step that ends the song publishes no
                // position and songTime still holds the previous frame's.
                if (rig.State() == GameState::SongEnd) break;
                // Counts each mismatch but remembers only the first frame, so a drifting clock
                // gives one message rather than thousands.
                if (rig.match.songTime() != At(frame, c.fps) && wrong++ == 0) first = frame;
            }
        }
        EXPECT_EQ(wrong, 0) << "first wrong at frame " << first;
        EXPECT_EQ(frame, c.endFrame);
        EXPECT_EQ(rig.State(), GameState::SongEnd);
        if (c.endFrame > 0) {
            EXPECT_EQ(rig.match.songTime(), At(c.endFrame - 1, c.fps));  // the end step publishes nothing
            EXPECT_LT(rig.match.songTime(), static_cast<float>(c.musicSeconds) - 0.1f);
        }
        EXPECT_EQ(rig.music->clip, nullptr);
        EXPECT_EQ(rig.voice->clip, nullptr);
        EXPECT_FALSE(rig.music->isPlaying());
        EXPECT_FALSE(rig.voice->isPlaying());
        EXPECT_FALSE(rig.audio->IsSongClockRunning());
    }
}

// Each case runs on a fresh rig and checks the voice volume after each step, so a step's expected
// volume depends on the steps before it. In the first case two misses keep it at 0 and the next
// hit brings it back to 1.
TEST(AudioController, MissesInThePlayersTurnSilenceTheVoiceUntilTheNextHit) {
    enum Kind { Judge, Turn };
    struct Step {
        Kind kind;
        int value;  // an InputResult or a PlayerType
        float volume;
        std::int32_t lane = 1;
    };
    using R = InputResult;
    constexpr int kPlayer = static_cast<int>(PlayerType::Player1);
    constexpr int kOpponent = static_cast<int>(PlayerType::Player2);
    // None silences the voice just as Miss does, and Shit, the lowest hit here, is enough to
    // restore it. Cases without a Turn step rely on a fresh match counting as the player's turn.
    const std::vector<std::vector<Step>> cases{
        {{Judge, int(R::Miss), 0}, {Judge, int(R::Miss), 0}, {Judge, int(R::Shit), 1}},
        {{Judge, int(R::None), 0}, {Judge, int(R::Bad), 1}},
        {{Judge, int(R::Miss), 0}, {Judge, int(R::Good), 1}},
        {{Judge, int(R::None), 0}, {Judge, int(R::Sick), 1}},
        {{Judge, int(R::Miss), 0}, {Judge, int(R::Hold), 1}},
        {{Judge, int(R::Miss), 0, 6}},  // the lane is not consulted
        // The opponent's turn: judgements change nothing.
        {{Turn, kOpponent, 1}, {Judge, int(R::Miss), 1}, {Judge, int(R::None), 1}},
        // A miss at the end of the player's turn is undone when the opponent's begins...
        {{Judge, int(R::Miss), 0}, {Turn, kOpponent, 1}},
        // ...but not by the player's turn beginning again.
        {{Judge, int(R::Miss), 0}, {Turn, kPlayer, 0}, {Judge, int(R::Sick), 1}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        AudioRig rig;
        rig.Set(GameState::Start);
        for (const Step& step : cases[i]) {
            if (step.kind == Judge) {
                rig.Judge(static_cast<InputResult>(step.value), step.lane);
            } else {
                rig.Turn(static_cast<PlayerType>(step.value));
            }
            EXPECT_EQ(rig.voice->volume, step.volume);
        }
        // Muting acts on the voice source alone; the music keeps full volume through all the
        // steps.
        EXPECT_EQ(rig.music->volume, 1.0f);
    }
}

// Two pauses in a row show that paused frames are not added later: 30 played, 20 paused, 30 played
// gives frame 60, then 7 paused and 10 played gives frame 70.
TEST(AudioController, PauseFreezesTracksAndSongTimeAndResumeGoesOnFromThere) {
    AudioRig rig;
    rig.Set(GameState::Start);
    rig.engine.RunFrames(30);
    ASSERT_EQ(rig.match.songTime(), 0.5f);

    for (const auto& [pausedFrames, playedFrames, expected] :
         std::vector<std::tuple<int, int, int>>{{20, 30, 60}, {7, 10, 70}}) {
        rig.Set(GameState::Pause);
        const float paused = rig.match.songTime();
        rig.engine.RunFrames(pausedFrames);
        EXPECT_EQ(rig.match.songTime(), paused);
        // The sources must report the very position that was published, or the tracks and the
        // notes would part after a resume.
        EXPECT_EQ(rig.music->time(), paused);
        EXPECT_EQ(rig.voice->time(), paused);
        EXPECT_FALSE(rig.music->isPlaying());
        EXPECT_FALSE(rig.voice->isPlaying());
        EXPECT_FALSE(rig.audio->IsSongClockRunning());

        rig.Set(GameState::Resume);
        rig.engine.RunFrames(playedFrames);
        EXPECT_EQ(rig.match.songTime(), At(expected, 60));
        EXPECT_EQ(rig.voice->time(), At(expected, 60));
    }
}

TEST(AudioController, JudgingAtEventTimeItPublishesTheSongClocksReadingAndNeverTakesTheSongTimeBack) {
    for (const double speed : {1.0, 0.75}) {
        SCOPED_TRACE(speed);
        AudioRig off;
        off.Set(GameState::Start);
        off.engine.RunFrames(30);
        EXPECT_FALSE(HasEventTime(off.match.songClock().clockTime)) << "by the game's rule there is no reading";

        AudioRig rig;
        rig.match.options.judgeAtEventTime = true;
        rig.music->SetSpeed(speed);
        rig.voice->SetSpeed(speed);
        rig.Set(GameState::Start);
        rig.engine.RunFrames(30);
        // Frame 30's reading of the null device is at 30/60 s of the virtual clock.
        const float frame30 = static_cast<float>(0.5 * speed);
        EXPECT_EQ(rig.match.songTime(), frame30);
        EXPECT_EQ(rig.match.songClock().songTime, frame30);
        EXPECT_EQ(rig.match.songClock().clockTime, 0.5);
        EXPECT_EQ(rig.match.songClock().rate, speed);

        // A press judged between the frames moved the song time past frame 31's: it stays.
        const float ahead = frame30 + static_cast<float>(1.5 / 60.0 * speed);
        rig.match.SetSongTime(ahead);
        rig.engine.StepFrame();
        EXPECT_EQ(rig.match.songTime(), ahead);
        EXPECT_EQ(rig.match.songClock().songTime, rig.music->time()) << "the reading is the music's own";
        EXPECT_EQ(rig.match.songClock().clockTime, 31.0 / 60.0);
        rig.engine.StepFrame();
        EXPECT_EQ(rig.match.songTime(), rig.music->time());

        // The clock has no reading while it stands, and reads again once it runs.
        rig.Set(GameState::Pause);
        EXPECT_FALSE(HasEventTime(rig.match.songClock().clockTime));
        rig.engine.RunFrames(5);
        EXPECT_FALSE(HasEventTime(rig.match.songClock().clockTime));
        rig.Set(GameState::Resume);
        rig.engine.StepFrame();
        EXPECT_EQ(rig.match.songClock().clockTime, 38.0 / 60.0);
        EXPECT_EQ(rig.match.songClock().songTime, rig.match.songTime());
    }
}

TEST(AudioController, DieEndsTheTracksLikeTheSongsEndAndStartBeginsAfresh) {
    AudioRig rig;
    rig.Set(GameState::Start);
    rig.engine.RunFrames(10);
    rig.Set(GameState::Die);
    EXPECT_EQ(rig.music->clip, nullptr);
    EXPECT_EQ(rig.voice->clip, nullptr);
    EXPECT_FALSE(rig.music->isPlaying());
    // Ten more frames must neither move the song time from frame 10 nor turn Die into SongEnd.
    rig.engine.RunFrames(10);
    EXPECT_EQ(rig.match.songTime(), At(10, 60));
    EXPECT_EQ(rig.State(), GameState::Die);
    rig.Set(GameState::Pause);  // a stray resume after the end declares no song end
    rig.Set(GameState::Resume);
    rig.engine.StepFrame();
    EXPECT_EQ(rig.State(), GameState::Resume);

    rig.Set(GameState::Start);
    EXPECT_EQ(rig.match.songTime(), 0.0f);
    // Die took the clips off the sources but left them in the song info, so a restart can assign
    // them again and count from 0.
    EXPECT_EQ(rig.music->clip, rig.match.songInfo->inst);
    EXPECT_EQ(rig.voice->clip, rig.match.songInfo->voice);
    rig.engine.RunFrames(6);
    EXPECT_EQ(rig.match.songTime(), At(6, 60));
    EXPECT_TRUE(rig.voice->isPlaying());
}

// Sends a miss, a pause and a resume through the controller with a null voice clip; each must pass
// without a log entry. No frame runs before the pause, so 30 frames afterwards give 0.5 s.
TEST(AudioController, ASongWithoutVoicesPlaysItsMusicAlone) {
    AudioRig rig(60, 60.0, 0.0);
    rig.Set(GameState::Start);
    rig.Judge(InputResult::Miss);
    rig.Set(GameState::Pause);
    rig.Set(GameState::Resume);
    rig.engine.RunFrames(30);
    EXPECT_EQ(rig.match.songTime(), 0.5f);
    EXPECT_TRUE(rig.music->isPlaying());
    EXPECT_FALSE(rig.voice->isPlaying());
    EXPECT_EQ(rig.log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(rig.log.Count(LogLevel::Error), 0);
}

TEST(AudioController, ASongWithoutMusicIsReportedAndNeverEnds) {
    AudioRig rig;
    // Cleared after the rig has woken, which works because the clip is read at Start. Without
    // music the voice stays silent too, and the missing track is not taken for a song that is
    // already over.
    rig.match.songInfo->inst = nullptr;
    rig.Set(GameState::Start);
    rig.engine.RunFrames(10);
    EXPECT_TRUE(rig.log.Contains(LogLevel::Error,
                                 "[AudioController] | OnGameStart | the song has no music clip; it cannot play"));
    EXPECT_EQ(rig.State(), GameState::Start);
    EXPECT_FALSE(rig.voice->isPlaying());
}

TEST(AudioController, LosingFocusFreezesTimeAndSoundAndRegainingItResumesBoth) {
    AudioRig rig;
    rig.Set(GameState::Start);
    rig.engine.RunFrames(10);
    // The queued change takes effect during the next StepFrame, so each focus change here is
    // followed by a step before anything is checked.
    rig.platform.QueueFocus(false);
    rig.engine.StepFrame();
    EXPECT_EQ(rig.engine.GetTime().timeScale, 0.0);
    EXPECT_FALSE(rig.music->isPlaying());
    EXPECT_FALSE(rig.voice->isPlaying());
    // Read after the step that delivered the loss, so the test does not depend on whether that
    // step still advanced the song.
    const float frozen = rig.match.songTime();
    rig.engine.RunFrames(5);
    EXPECT_EQ(rig.match.songTime(), frozen);

    rig.platform.QueueFocus(true);
    rig.engine.StepFrame();
    EXPECT_EQ(rig.engine.GetTime().timeScale, 1.0);
    EXPECT_TRUE(rig.music->isPlaying());
    EXPECT_TRUE(rig.voice->isPlaying());
    rig.engine.RunFrames(6);
    // Six frames are 0.1 s. The sum is made in float and may round differently from the published
    // value, hence the tolerance.
    EXPECT_NEAR(rig.match.songTime(), frozen + 0.1f, 1e-5f);
}

// Getting focus back restores the time scale but must not undo the player's own pause. The two
// focus steps add nothing to the song: 10 frames before and 3 after Resume give frame 13.
TEST(AudioController, RegainingFocusLeavesAPausedMatchPaused) {
    AudioRig rig;
    rig.Set(GameState::Start);
    rig.engine.RunFrames(10);
    rig.Set(GameState::Pause);
    rig.platform.QueueFocus(false);
    rig.engine.StepFrame();
    rig.platform.QueueFocus(true);
    rig.engine.StepFrame();
    EXPECT_EQ(rig.engine.GetTime().timeScale, 1.0);
    EXPECT_FALSE(rig.music->isPlaying());
    EXPECT_FALSE(rig.voice->isPlaying());
    rig.Set(GameState::Resume);
    rig.engine.RunFrames(3);
    EXPECT_TRUE(rig.music->isPlaying());
    EXPECT_EQ(rig.match.songTime(), At(13, 60));
}

// No Start has been sent, so regaining focus must not set a source playing or log a warning about
// having nothing to play.
TEST(AudioController, FocusOutsideAMatchOnlyChangesTheTimeScale) {
    AudioRig rig;
    rig.platform.QueueFocus(false);
    rig.engine.StepFrame();
    EXPECT_EQ(rig.engine.GetTime().timeScale, 0.0);
    rig.platform.QueueFocus(true);
    rig.engine.StepFrame();
    EXPECT_EQ(rig.engine.GetTime().timeScale, 1.0);
    EXPECT_FALSE(rig.music->isPlaying());
    EXPECT_EQ(rig.log.Count(LogLevel::Warning), 0);
}

// A match starts with the player's volumes as stored, whatever the buses held before it.
TEST(AudioController, TheMatchTakesTheStoredVolumesWhenItWakes) {
    TemporaryFolder folder{"match-volumes"};
    auto settings = Settings::Open(folder.Path());
    // Bound before the rig is built, because its constructor wakes the controller and that is when
    // the stored volumes are read. Being declared earlier, the folder, the settings and the
    // binding also outlive the rig.
    StoredSettings::Scope bound{*settings};
    settings->SetFloat(std::string(StoredKeys::musicVolume), 0.4f);
    // A stored 0 must arrive as silence and not be confused with an absent value, which gives full
    // volume as the effects bus shows.
    settings->SetFloat(std::string(StoredKeys::voiceVolume), 0.0f);
    AudioRig rig;
    AudioSystem& audio = rig.engine.GetAudio();
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Music), 0.4f);
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Voice), 0.0f);
    EXPECT_FLOAT_EQ(audio.BusVolume(AudioBus::Effects), 1.0f) << "absent: full";
    EXPECT_EQ(rig.log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace bopper

namespace bopper {
namespace {

// The audio offset: the song time is the music's position less the offset, never below 0 at the
// start nor below what it was at a pause, and the song still ends on the music's own position.
TEST(AudioController, TheAudioOffsetShiftsTheSongTimeWhichNeverGoesBackwards) {
    constexpr int kFps = 60;
    for (float offsetMs : {0.0f, 40.0f, -40.0f, 250.0f}) {
        SCOPED_TRACE(offsetMs);
        AudioRig rig(kFps, 10.0);
        rig.match.options.audioOffsetMs = offsetMs;
        const double offset = offsetMs / 1000.0;
        auto expected = [&](int frame) {
            return std::max(0.0f, offset == 0.0 ? At(frame, kFps) : static_cast<float>(At(frame, kFps) - offset));
        };
        rig.Set(GameState::Start);
        float last = rig.match.songTime();
        EXPECT_EQ(last, expected(0)) << "a negative offset starts the song that much in";
        int wrong = 0, backwards = 0, frame = 0;
        auto step = [&] {
            rig.engine.StepFrame();
            ++frame;
            if (rig.State() == GameState::SongEnd) return false;
            const float now = rig.match.songTime();
            if (now < last) ++backwards;
            last = now;
            return true;
        };
        for (int i = 0; i < 120 && step();) {
            ++i;
            if (rig.match.songTime() != expected(frame)) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
        // A resume whose music stands a little earlier than at the pause (a device re-anchoring its
        // clock) waits for the music rather than stepping back.
        rig.Set(GameState::Pause);
        const float paused = rig.match.songTime();
        rig.music->SetTime(rig.music->time() - 0.05);
        rig.Set(GameState::Resume);
        for (int i = 0; i < 2; ++i) {
            step();
            EXPECT_EQ(rig.match.songTime(), paused) << "frame " << i << " after the resume";
        }
        while (step()) {}
        EXPECT_EQ(backwards, 0);
        // The end comes on the music's position whatever the offset: 10 s less the margin, less the
        // 0.05 s the music stepped back.
        EXPECT_EQ(frame, 594 + 3);
    }
}

TEST(AudioController, AtAPracticeRateTheOffsetSpansThatMuchMusic) {
    constexpr int kFps = 60;
    AudioRig rig(kFps, 10.0);
    rig.match.options.audioOffsetMs = 40.0f;
    rig.Set(GameState::Start);
    rig.music->SetSpeed(0.5);
    rig.engine.RunFrames(120);
    // The music has played 1 s of song in 2 s; the player's 40 ms are 20 ms of it.
    EXPECT_NEAR(rig.music->time(), 0.5 * 120 / kFps, 1e-5);
    EXPECT_NEAR(rig.match.songTime(), rig.music->time() - 0.020, 1e-5);
}

TEST(AudioController, TheSongTimeAtAPositionIsItLessTheOffsetAndNeverBelowWhatWasPublished) {
    struct Case {
        float position;
        double offset;
        float published;
        float expected;
    };
    for (const Case& c : {Case{1.0f, 0.0, 0.5f, 1.0f}, Case{1.0f, 0.04, 0.5f, 0.96f}, Case{1.0f, -0.04, 0.5f, 1.04f},
                          Case{0.02f, 0.04, 0.0f, 0.0f}, Case{0.9f, 0.0, 1.0f, 1.0f}, Case{1.0f, 0.25, 0.8f, 0.8f}}) {
        EXPECT_FLOAT_EQ(AudioController::SongTimeAt(c.position, c.offset, c.published), c.expected)
            << c.position << " " << c.offset << " " << c.published;
    }
}

}  // namespace
}  // namespace bopper
