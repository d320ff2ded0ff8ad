// EntryGame: one headless run of the menus for the scene tests — the engine, the persistent
// services (their lists built from a remote-configuration document the test may give), the entry
// scene registered on the built-in content, and stand-ins for the two match scenes that record
// each load. The player's hands (keys, controller, clicks) and lookups by path under
// "Canvas/SafeArea". The settings are the test's: a new EntryGame on the same folder is a new
// launch of the game.
#pragma once

#include "ScreenInput.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Text.h"
#include "menus/EntryScene.h"
#include "menus/GlobalDataManager.h"
#include "menus/StoredKeys.h"
#include "scenes/EntrySceneBuilder.h"
#include "scenes/ServicesObject.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bopper {

struct EntryGame {
    Resources resources;
    AssetStore store;
    HeadlessPlatform platform;
    Engine engine{platform};
    ScreenInput hands{platform, engine};
    ServicesObject services;
    std::vector<std::string> matchLoads;

    // `remoteConfig`, when given, is the stored remote-configuration document the lists are built
    // from; `roots` come before the built-in assets (content that hides or replaces built-in files).
    explicit EntryGame(const std::string& remoteConfig = {}, const std::vector<std::string>& roots = {},
                       bool builtIn = true) {
        for (const std::string& root : roots) resources.AddRoot(root);
        if (builtIn) resources.AddRoot(BOPPER_ASSETS);
        // The generated pictures, so that icons and avatars show.
        resources.AddRoot(BOPPER_GENERATED_ASSETS);
        // Past the first launch: the menus open on the entry screen, not the tutorial.
        StoredSettings::SetInt(StoredKeys::isFirstLaunch, 1);
        // A player who has met the menus has answered the personalised-ads question too.
        StoredSettings::SetInt("ads.consent", 0);
        if (!remoteConfig.empty()) StoredSettings::SetString(StoredKeys::REMOTE_CONFIG_PREF, remoteConfig);
        services = CreateServicesObject(engine.GetSceneManager(), resources);
        RegisterEntryScene(engine.GetSceneManager(), {resources, store});
        for (const char* name : {"GamePlay", "Creative"})
            engine.GetSceneManager().RegisterScene(name, [this, name](Scene&) { matchLoads.push_back(name); });
    }

    GlobalDataManager& Data() { return *services.globalData; }
    SessionData& Session() { return services.globalData->SessionData(); }
    EntryScene& Entry() { return *EntryScene::Instance(); }

    // Loads the entry scene and runs its first frames: the load, the first screen, the focus.
    void Launch() {
        engine.GetSceneManager().LoadScene("Entry");
        for (int i = 0; i < 3; ++i) engine.StepFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.StepFrame();
    }
    SceneObject& Find(const std::string& path) {
        SceneObject* canvas = engine.GetSceneManager().Find("Canvas");
        SceneObject* object = canvas ? canvas->FindChild("SafeArea/" + path) : nullptr;
        if (!object) ADD_FAILURE() << "no " << path;
        return object ? *object : *canvas;
    }
    bool Has(const std::string& path) {
        SceneObject* canvas = engine.GetSceneManager().Find("Canvas");
        return canvas && canvas->FindChild("SafeArea/" + path);
    }
    bool Shown(const std::string& path) { return Find(path).IsActiveInHierarchy(); }
    std::string TextOf(const std::string& path) {
        const Text* text = Find(path).GetComponent<Text>();
        return text ? text->text : "<no text>";
    }
    void Click(const std::string& path) {
        SceneObject& object = Find(path);
        ASSERT_TRUE(object.IsActiveInHierarchy()) << path << " is not showing";
        hands.Click(object);
    }
    void Press(Key key) { hands.Press(key); }
    void Press(ControllerButton button) { hands.Press(button); }
    // The name of the focused element of the screen at `path`; "none" when nothing is focused.
    std::string Focused(const std::string& path) {
        const auto* focus = Find(path).GetComponent<FocusScope>();
        const Component* focused = focus ? focus->Focused() : nullptr;
        return focused ? focused->GetSceneObject().Name() : "none";
    }
};

}  // namespace bopper
