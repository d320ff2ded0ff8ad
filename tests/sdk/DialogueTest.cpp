// Dialogue and Loading: the message box shows Yes/No or OK, its buttons close it (or not) and call
// back in order; the first box and overlay are the instances, the overlay starts hidden.
#include "sdk/Dialogue.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/Loading.h"

#include <gtest/gtest.h>

namespace Corvane::QuorumSDK::Core {

// The engine's types, unqualified in these tests.
using namespace bopper;
namespace {

class DialogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager& scenes = engine.GetSceneManager();
        SceneObject& overlay = scenes.CreateObject("Loading");
        loading = &overlay.AddComponent<Loading>();
        SceneObject& root = scenes.CreateObject("Dialogue");
        dialogue = &root.AddComponent<Dialogue>();
        box = &scenes.CreateObject("Box", &root);
        dialogue->box = box;
        dialogue->txtMsg = &scenes.CreateObject("Text", box).AddComponent<Text>();
        dialogue->btnYes = &scenes.CreateObject("Yes", box).AddComponent<Button>();
        dialogue->btnNo = &scenes.CreateObject("No", box).AddComponent<Button>();
        dialogue->btnOK = &scenes.CreateObject("OK", box).AddComponent<Button>();
        box->SetActive(false);
        engine.StepFrame();  // Start: the box takes the scene's overlay and hears its buttons
    }

    LogCapture log;
    Engine engine;
    Loading* loading = nullptr;
    Dialogue* dialogue = nullptr;
    SceneObject* box = nullptr;
    std::vector<std::string> calls;
};

TEST_F(DialogueTest, TheOverlayStartsHiddenAndTheFirstOfEachIsTheInstance) {
    EXPECT_EQ(Loading::Instance, loading);
    EXPECT_EQ(Dialogue::Instance, dialogue);
    EXPECT_FALSE(loading->GetSceneObject().IsActiveSelf());
    EXPECT_EQ(dialogue->loadingObj, loading);

    SceneObject& second = engine.GetSceneManager().CreateObject("Second");
    second.AddComponent<Dialogue>();
    SceneObject& secondOverlay = engine.GetSceneManager().CreateObject("Second overlay");
    secondOverlay.AddComponent<Loading>();
    engine.StepFrame();
    EXPECT_EQ(Dialogue::Instance, dialogue);
    EXPECT_EQ(Loading::Instance, loading);
    // The later ones are gone (their objects released at the end of the frame).
    EXPECT_EQ(engine.GetSceneManager().Find("Second"), nullptr);
    EXPECT_EQ(engine.GetSceneManager().Find("Second overlay"), nullptr);
}

TEST_F(DialogueTest, YesKeepsThePanelNoClosesItAndThenCallsBack) {
    loading->Show();
    dialogue->Show("Quit?", [&] { calls.push_back("yes"); }, [&] {
        calls.push_back(std::string("no, panel ") + (box->IsActiveSelf() ? "up" : "down") + ", overlay " +
                        (loading->GetSceneObject().IsActiveSelf() ? "up" : "down"));
    });
    EXPECT_EQ(dialogue->txtMsg->text, "Quit?");
    EXPECT_TRUE(box->IsActiveSelf());
    EXPECT_TRUE(dialogue->btnYes->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(dialogue->btnNo->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(dialogue->btnOK->GetSceneObject().IsActiveSelf());

    EXPECT_TRUE(dialogue->btnYes->Click());
    EXPECT_TRUE(box->IsActiveSelf());
    EXPECT_TRUE(dialogue->btnNo->Click());
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "no, panel down, overlay down"}));
}

TEST_F(DialogueTest, WithoutYesOnlyOkShowsAndClosesThePanel) {
    dialogue->Show("Saved", {}, [&] { calls.push_back("no"); }, [&] { calls.push_back("ok"); });
    EXPECT_FALSE(dialogue->btnYes->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(dialogue->btnNo->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(dialogue->btnOK->GetSceneObject().IsActiveSelf());
    EXPECT_TRUE(dialogue->btnOK->Click());
    EXPECT_FALSE(box->IsActiveSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"ok"}));
    // A box shown again without callbacks closes quietly.
    dialogue->Show("Again");
    EXPECT_TRUE(dialogue->btnOK->Click());
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
