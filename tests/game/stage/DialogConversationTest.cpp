// A scripted conversation run frame by frame at 60 frames per second: the intro, the typing, the
// portraits per line, the music's fades and the hand-back at the end.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "stage/DialogConversation.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

using Speaker = DialogConversation::CharacterType;

struct Conversation : ::testing::Test {
    LogCapture log;
    Engine engine;
    SceneManager& scenes = engine.GetSceneManager();
    SceneObject& boy = scenes.CreateObject("Boy");
    SceneObject& parent = scenes.CreateObject("Parent");
    SceneObject& box = scenes.CreateObject("DialogBox");
    SceneObject& intro = scenes.CreateObject("Intro");
    Text& label = box.AddComponent<Text>();
    AudioSource& typing = scenes.CreateObject("TypingSound").AddComponent<AudioSource>();
    AudioSource& music = scenes.CreateObject("Music").AddComponent<AudioSource>();
    SceneObject& host = scenes.CreateObject("Conversation");
    DialogConversation& dialog = host.AddComponent<DialogConversation>();
    int completed = 0;

    void SetUp() override {
        typing.clip = AudioClip::Silent("typing", 30.0);
        music.clip = AudioClip::Silent("music", 30.0);
        box.SetActive(false);
        dialog.BoyGo = &boy;
        dialog.ParentGo = &parent;
        dialog.Dialog = &box;
        dialog.ConversationText = &label;
        dialog.TextSound = &typing;
        dialog.BackgroundSound = &music;
        dialog.ConversationList = {{Speaker::None, "abcdefghijklmnopqrst", 0.05f}, {Speaker::Boy, "H\xC3\xA9!", 0.05f}};
        engine.StepFrame();
    }
    void Start() {
        dialog.StartConversation([this] { ++completed; });
    }
};

TEST_F(Conversation, LinesAreTypedLetterByLetterOverMusicThatFadesInAndOut) {
    Start();  // no intro: the box shows at once
    EXPECT_TRUE(box.IsActiveSelf());
    EXPECT_FALSE(boy.IsActiveSelf());  // the first line has no speaker
    EXPECT_FALSE(parent.IsActiveSelf());
    EXPECT_EQ(label.text, "a");
    EXPECT_TRUE(typing.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.volume, 0.0f);

    engine.RunFrames(15);
    EXPECT_GT(music.volume, 0.3f);
    EXPECT_LT(music.volume, 0.7f);
    engine.RunFrames(15);  // 0.5 s
    EXPECT_EQ(music.volume, 1.0f);

    engine.RunFrames(27);  // 20 letters, 0.05 s apart
    EXPECT_EQ(label.text, "abcdefghijklmnopqrst");
    engine.RunFrames(2);
    EXPECT_TRUE(typing.isPlaying());
    engine.RunFrames(1);  // 1.0 s of typing
    EXPECT_FALSE(typing.isPlaying());

    engine.RunFrames(29);
    EXPECT_EQ(label.text, "abcdefghijklmnopqrst");
    engine.RunFrames(1);  // then 0.5 s before the next line
    EXPECT_EQ(label.text, "H");
    EXPECT_TRUE(boy.IsActiveSelf());
    EXPECT_FALSE(parent.IsActiveSelf());
    EXPECT_TRUE(typing.isPlaying());
    engine.RunFrames(3);
    EXPECT_EQ(label.text, "H\xC3\xA9");  // a letter is a whole UTF-8 character

    engine.RunFrames(95);  // the last letter, its wait, 0.5 s and 1 s more
    EXPECT_TRUE(box.IsActiveSelf());
    engine.RunFrames(1);
    EXPECT_FALSE(box.IsActiveSelf());
    EXPECT_FALSE(boy.IsActiveSelf());
    engine.RunFrames(29);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(host.IsActiveSelf());
    engine.RunFrames(1);  // the music's 0.5 s fade out
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(host.IsActiveSelf());
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.volume, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(Conversation, AnIntroPictureStaysItsTimeBeforeTheDialogueShows) {
    dialog.IntroGo = &intro;
    dialog.TimeDelayIntro = 2.0f;
    Start();
    EXPECT_FALSE(box.IsActiveSelf());
    EXPECT_TRUE(music.isPlaying());  // the music starts with the intro
    engine.RunFrames(119);
    EXPECT_TRUE(intro.IsActiveSelf());
    EXPECT_FALSE(box.IsActiveSelf());
    engine.RunFrames(1);
    EXPECT_FALSE(intro.IsActiveSelf());
    EXPECT_TRUE(box.IsActiveSelf());
    EXPECT_EQ(label.text, "a");
}

}  // namespace
}  // namespace bopper
