// DevToolPanel: the developer panel's objects under the entry scene's canvas (or its safe area):
// "DevTool" carries the DevTool component and stays active; its "Panel" (a dim over the screen,
// hidden until the fifth press of the hidden control) holds a card with the pass-phrase page, the
// switch page and a close button, and keyboard focus (Escape or B is the close button). The scene
// names the hidden control: its clicks go to DevTool::OnDevToolClicked.
#pragma once

#include <array>

namespace bopper {

class Button;
class DevTool;
class FocusScope;
class SceneObject;
class Text;
class TextField;
class Toggle;

struct DevToolPanel {
    SceneObject* root = nullptr;   // "DevTool"
    DevTool* devTool = nullptr;
    SceneObject* panel = nullptr;  // "DevTool/Panel"
    SceneObject* panelPass = nullptr;  // "DevTool/Panel/Card/PanelPass"
    SceneObject* panelDev = nullptr;   // "DevTool/Panel/Card/PanelDev"
    TextField* passInput = nullptr;  // ".../PanelPass/PassInput"
    Text* passMessage = nullptr;     // ".../PanelPass/Message"
    Button* confirm = nullptr;       // ".../PanelPass/Confirm"
    // ".../PanelDev/AutoPlay", "Debug", "DisableAdsAndroid", "OverloadFireBaseConfig".
    std::array<Toggle*, 4> toggles{};
    Button* close = nullptr;  // "DevTool/Panel/Card/Close"
    FocusScope* focus = nullptr;
};

// `hiddenControl` may be absent (bound later with DevTool::OnDevToolClicked).
DevToolPanel BuildDevToolPanel(SceneObject& parent, Button* hiddenControl = nullptr);

}  // namespace bopper
