// Loading: one overlay per run, hidden until asked for.
#include "sdk/Loading.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace Corvane::QuorumSDK::Core {

void Loading::Awake() {
    if (Instance && Instance != this) {
        GetSceneManager().Destroy(GetSceneObject());
        return;
    }
    Instance = this;
    Hide();
}

void Loading::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Loading::Show() { GetSceneObject().SetActive(true); }
void Loading::Hide() { GetSceneObject().SetActive(false); }

}  // namespace Corvane::QuorumSDK::Core
