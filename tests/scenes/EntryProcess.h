// EntryProcess: one run of the game's menus on the headless platform for the scene tests — its
// stored settings in a data folder, the services object, the entry scene registered (the match
// scenes stood in for, each load recorded), and a player's hands. A second EntryProcess on the
// same folder stands for a later launch.
#pragma once

#include "ScreenInput.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "menus/EntryScene.h"
#include "scenes/EntrySceneBuilder.h"
#include "scenes/ServicesObject.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bopper {

struct EntryProcess {
    std::unique_ptr<Settings> settings;
    StoredSettings::Scope bound{*settings};
    Resources resources;
    AssetStore store;
    HeadlessPlatform platform;
    Engine engine{platform};
    ScreenInput hands{platform, engine};
    ServicesObject services;
    std::vector<std::string> matchLoads;

    // `fps`: the virtual clock's frames per second.
    explicit EntryProcess(const std::filesystem::path& folder, int fps = 60)
        : settings(Settings::Open(folder)), platform(fps) {
        resources.AddRoot(BOPPER_ASSETS);
        services = CreateServicesObject(engine.GetSceneManager(), resources);
        RegisterEntryScene(engine.GetSceneManager(), {resources, store});
        for (const char* name : {"GamePlay", "Creative"})
            engine.GetSceneManager().RegisterScene(name, [this, name](Scene&) { matchLoads.push_back(name); });
    }

    SessionData& Session() { return services.globalData->SessionData(); }
    EntryScene& Entry() { return *EntryScene::Instance(); }

    // Loads the entry scene and runs its first frames: the load, the first screen, the focus.
    void Launch() {
        engine.GetSceneManager().LoadScene("Entry");
        for (int i = 0; i < 3; ++i) engine.StepFrame();
    }
    SceneObject& Find(const std::string& path) {
        SceneObject* canvas = engine.GetSceneManager().Find("Canvas");
        SceneObject* object = canvas ? canvas->FindChild("SafeArea/" + path) : nullptr;
        if (!object) ADD_FAILURE() << "no " << path;
        return object ? *object : *canvas;
    }
    SceneObject& SafeAreaObject() { return *engine.GetSceneManager().Find("Canvas")->FindChild("SafeArea"); }
    template <class T>
    T& Get(const std::string& path) {
        T* component = Find(path).GetComponent<T>();
        if (!component) ADD_FAILURE() << path << " has no such component";
        return *component;
    }
    bool Shown(const std::string& path) { return Find(path).IsActiveInHierarchy(); }
    // A mouse click in the middle of a named element (the headless screen is the 1920 × 1080 canvas).
    void Click(const std::string& path) {
        SceneObject& object = Find(path);
        ASSERT_TRUE(object.IsActiveInHierarchy()) << path << " is not showing";
        hands.Click(object);
    }
    void Press(Key key) { hands.Press(key); }
    void Press(ControllerButton button) { hands.Press(button); }
};

}  // namespace bopper
