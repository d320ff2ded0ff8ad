// Dialogue: a message box. Show() puts a text on its panel with either Yes and No (when a yes
// callback is given) or OK alone. Yes calls its callback and leaves the panel up; No and OK hide
// the loading overlay and the panel, then call theirs. The first message box made is Instance (a
// later one destroys its object); one without an overlay of its own takes the scene's (Loading).
//
// Holds: the text label, the three buttons, the panel, the overlay, the pending callbacks.
// Subscribes (at Start): the clicks of its three buttons.
#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <string>

namespace bopper {
class Button;
class SceneObject;
class Text;
}  // namespace bopper

namespace Corvane::QuorumSDK::Core {

class Loading;

class Dialogue : public bopper::Component {
public:
    static inline Dialogue* Instance = nullptr;

    bopper::Text* txtMsg = nullptr;
    bopper::Button* btnYes = nullptr;
    bopper::Button* btnNo = nullptr;
    bopper::Button* btnOK = nullptr;
    bopper::SceneObject* box = nullptr;
    Loading* loadingObj = nullptr;

    virtual void Show(const std::string& msg, std::function<void()> onYes = {}, std::function<void()> onNo = {},
                      std::function<void()> onOK = {});

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnYes();
    void OnNo();
    void OnOK();
    void Close();

    std::function<void()> _onYes, _onNo, _onOK;
};

}  // namespace Corvane::QuorumSDK::Core
