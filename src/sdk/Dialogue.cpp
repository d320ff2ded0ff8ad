// Dialogue: the message box's buttons and panel.
#include "sdk/Dialogue.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/Loading.h"

namespace Corvane::QuorumSDK::Core {

// Runs one shared message box: Start hooks up the buttons, Show stores the callbacks and opens the
// box, and a click runs the matching callback. A non-empty onYes selects the Yes and No pair,
// otherwise OK is shown. No and OK close the box first, while Yes leaves it open.
void Dialogue::Awake() {
    if (Instance && Instance != this) {
        GetSceneManager().Destroy(GetSceneObject());
        return;
    }
    Instance = this;
}

void Dialogue::Start() {
    if (Instance != this) return;
    if (!loadingObj) loadingObj = Loading::Instance;
    if (btnYes) btnYes->onClick.Add(Listener<&Dialogue::OnYes>());
    if (btnNo) btnNo->onClick.Add(Listener<&Dialogue::OnNo>());
    if (btnOK) btnOK->onClick.Add(Listener<&Dialogue::OnOK>());
}

void Dialogue::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Dialogue::Show(const std::string& msg, std::function<void()> onYes, std::function<void()> onNo,
                    std::function<void()> onOK) {
    if (txtMsg) txtMsg->text = msg;
    const bool asks = static_cast<bool>(onYes);
    if (btnYes) btnYes->GetSceneObject().SetActive(asks);
    if (btnNo) btnNo->GetSceneObject().SetActive(asks);
    if (btnOK) btnOK->GetSceneObject().SetActive(!asks);
    _onYes = std::move(onYes);
    _onNo = std::move(onNo);
    _onOK = std::move(onOK);
    if (box) box->SetActive(true);
}

void Dialogue::OnYes() {
    // Called through a copy, because a callback that calls Show replaces _onYes while it is still
    // running.
    if (auto call = _onYes) call();
}

void Dialogue::OnNo() {
    auto call = _onNo;
    // Closing comes before the callback, so a new message shown from inside it stays on screen.
    Close();
    if (call) call();
}

void Dialogue::OnOK() {
    auto call = _onOK;
    Close();
    if (call) call();
}

void Dialogue::Close() {
    if (loadingObj) loadingObj->Hide();
    if (box) box->SetActive(false);
}

}  // namespace Corvane::QuorumSDK::Core
