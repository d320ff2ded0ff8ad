// The engine's own tween manager and audio system: found by the engine and by the lookups alike,
// built on the platform's audio device (or a silent one of its own), let go after the objects.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace bopper {
namespace {

// A headless platform without a sound output.
class MutePlatform : public HeadlessPlatform {
public:
    using HeadlessPlatform::HeadlessPlatform;
    NullAudioDevice* AudioDevice() override { return nullptr; }
};

class OnDestroyHook : public Component {
public:
    std::function<void()> onDestroy;

protected:
    void OnDestroy() override { onDestroy(); }
};

TEST(EngineTest, OwnsOneTweenManagerAndOneAudioSystemOnThePlatformsDevice) {
    LogCapture log;
    HeadlessPlatform platform(144);
    {
        Engine engine(platform);
        Engine other;
        EXPECT_EQ(TweenManager::For(engine), &engine.GetTweens());
        EXPECT_EQ(AudioSystem::Of(engine), &engine.GetAudio());
        EXPECT_NE(&other.GetTweens(), &engine.GetTweens());
        EXPECT_NE(&other.GetAudio(), &engine.GetAudio());
        EXPECT_EQ(&engine.GetAudio().Device(), platform.AudioDevice());
        EXPECT_EQ(platform.AudioDevice()->Attached(), &engine.GetAudio().Mixer());
        EXPECT_EQ(engine.GetAudio().TickRate(), 144.0);
    }
    EXPECT_EQ(platform.AudioDevice()->Attached(), nullptr);  // the platform outlives the engine's mixer
    EXPECT_TRUE(log.Lines().empty());
}

TEST(EngineTest, PlatformWithoutAnAudioDeviceGetsASilentClockAtItsFrameRate) {
    LogCapture log;
    MutePlatform platform(30);
    Engine engine(platform);
    EXPECT_NE(&engine.GetAudio().Device(), platform.HeadlessPlatform::AudioDevice());
    EXPECT_EQ(engine.GetAudio().TickRate(), 30.0);
    auto& music = engine.GetSceneManager().CreateObject("music").AddComponent<AudioSource>();
    music.clip = AudioClip::Silent("song", 10.0);
    music.Play();
    engine.RunFrames(15);
    EXPECT_EQ(music.PlaybackPosition(), 0.5);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// The source sits on a persistent object, destroyed after the active scene's, so it is still
// playing when the hook's OnDestroy fades it out and stops it during the engine's teardown.
TEST(EngineTest, ObjectsGoFirstSoTheirOnDestroyStillReachesTweensAndAudio) {
    LogCapture log;
    bool foundBoth = false;
    int killed = -1, completions = 0;
    float volumeAfterKill = -1.0f;
    double positionBeforeStop = -1.0, positionAfterStop = -1.0;
    {
        Engine engine;
        SceneObject& keeper = engine.GetSceneManager().CreateObject("music");
        engine.GetSceneManager().DontDestroyOnLoad(keeper);
        auto& music = keeper.AddComponent<AudioSource>();
        music.clip = AudioClip::Silent("song", 10.0);
        music.Play();
        AudioSource* m = &music;
        engine.GetTweens()
            .To(
                music, [m] { return m->volume; }, [m](float v) { m->volume = v; }, 0.0f, 10.0f)
            .OnComplete([&] { ++completions; });

        auto& hook = engine.GetSceneManager().CreateObject("fader").AddComponent<OnDestroyHook>();
        hook.onDestroy = [&] {
            foundBoth = TweenManager::For(engine) == &engine.GetTweens() &&
                        AudioSystem::Of(engine) == &engine.GetAudio();
            killed = engine.GetTweens().Kill(m, true);
            volumeAfterKill = m->volume;
            positionBeforeStop = m->PlaybackPosition();
            m->Stop();
            positionAfterStop = m->PlaybackPosition();
        };
        engine.RunFrames(6);
    }
    EXPECT_TRUE(foundBoth);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(volumeAfterKill, 0.0f);
    EXPECT_EQ(positionBeforeStop, 0.1);
    EXPECT_EQ(positionAfterStop, 0.0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

}  // namespace
}  // namespace bopper
