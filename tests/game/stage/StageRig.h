// A headless match scene for the stage tests: the match assets, the shipped templates (the
// stage fixtures searched first), a camera, a stage object and the Theme that dresses them.
#pragma once

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "scenes/MatchAssets.h"
#include "stage/CameraController.h"
#include "stage/CharacterComponents.h"
#include "stage/Theme.h"

namespace bopper::stage_test {

struct StageRig {
    LogCapture log;
    // The assets outlive the engine: objects destroyed with it still reach them.
    AssetStore store;
    MatchDataAsset& match = CreateMatchAssets(store);
    Resources resources;
    Templates templates{resources};
    Engine engine;
    SceneObject* stage = nullptr;
    SceneObject* camera = nullptr;
    CameraController* cameraController = nullptr;
    Theme* theme = nullptr;

    StageRig() {
        RegisterCharacterComponents();
        resources.AddRoot(BOPPER_FIXTURES "/stage");
        resources.AddRoot(BOPPER_ASSETS);
        SceneManager& scenes = engine.GetSceneManager();

        camera = &scenes.CreateObject("Camera");
        camera->SetActive(false);
        camera->GetTransform().localPosition = Vector3{0.3f, 2.0f, -10.0f};
        cameraController = &camera->AddComponent<CameraController>();
        cameraController->match = &match;
        cameraController->camTrans = &camera->GetTransform();
        cameraController->cam = &camera->AddComponent<Camera>();
        camera->SetActive(true);

        SceneObject& themeObject = scenes.CreateObject("Theme");
        theme = &themeObject.AddComponent<Theme>();
        theme->_templates = &templates;
        theme->_assets = &store;
        theme->_themeInfoAsset = match.theme;
        theme->_cameraController = cameraController;
        stage = &scenes.CreateObject("SceneStage");
        theme->themeInfo().stage = stage;
        theme->themeInfo().camPlayer1 = &scenes.CreateObject("CamPlayer1").GetTransform();
        theme->themeInfo().camPlayer2 = &scenes.CreateObject("CamPlayer2").GetTransform();
    }

    const ThemeInfo& info() const { return theme->themeInfo(); }
};

}  // namespace bopper::stage_test
