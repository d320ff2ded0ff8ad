// DevToolPanel: the panel's two pages laid out in the reference canvas, wired to its DevTool.
#include "scenes/DevToolPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextField.h"
#include "engine/ui/Toggle.h"
#include "menus/DevTool.h"
#include "scenes/PanelParts.h"

namespace bopper {

// Builds the developer panel as a tree of objects, then gives the DevTool component pointers to
// the parts it drives. The root stays inactive until the end, so DevTool wakes with its fields and
// listeners in place. The panel and both pages are left hidden when the root goes active, and the
// hidden control's clicks reach DevTool through its listener. The returned struct holds plain
// pointers into the tree, so they are good only while those objects exist.
DevToolPanel BuildDevToolPanel(SceneObject& parent, Button* hiddenControl) {
    DevToolPanel built;
    SceneObject& root = parent.CreateChild("DevTool");
    // Inactive while it is wired: the component subscribes to its toggles when it wakes.
    root.SetActive(false);
    built.root = &root;
    PanelParts::Cover(root);

    SceneObject& panel = PanelParts::Child(root, "Panel");
    panel.SetActive(false);
    built.panel = &panel;
    PanelParts::Cover(panel);
    panel.AddComponent<Image>().color = PanelParts::Dim;

    SceneObject& card = PanelParts::Child(panel, "Card");
    PanelParts::Place(card, {0.5f, 0.5f}, {1100.0f, 820.0f});
    card.AddComponent<Image>().color = PanelParts::Card;
    built.focus = &PanelParts::Focus(panel, card);

    SceneObject& pass = PanelParts::Child(card, "PanelPass");
    // Both pages start hidden and cover the same card, so showing the panel alone brings up
    // neither; one has to be activated as well.
    pass.SetActive(false);
    built.panelPass = &pass;
    PanelParts::Cover(pass);
    PanelParts::Label(pass, "Title", {0.5f, 0.88f}, {1000.0f, 90.0f}, "Developer tools", 56);
    built.passInput = &PanelParts::MakeTextField(pass, "PassInput", {0.5f, 0.68f}, {640.0f, 100.0f}, "Pass phrase");
    // Room for a long phrase with blanks around it; the check trims them.
    built.passInput->characterLimit = 64;
    // Not shown in clear to whoever looks over the developer's shoulder.
    built.passInput->masked = true;
    built.passMessage = &PanelParts::Label(pass, "Message", {0.5f, 0.53f}, {1000.0f, 70.0f}, "", 34,
                                           {1.0f, 0.75f, 0.45f, 1.0f});
    built.confirm = &PanelParts::MakeButton(pass, "Confirm", {0.5f, 0.37f}, {400.0f, 100.0f}, "Confirm");

    SceneObject& dev = PanelParts::Child(card, "PanelDev");
    dev.SetActive(false);
    built.panelDev = &dev;
    PanelParts::Cover(dev);
    PanelParts::Label(dev, "Title", {0.5f, 0.88f}, {1000.0f, 90.0f}, "Developer switches", 56);
    // The order matters: the toggles are handed to DevTool by index below, so a new or moved entry
    // needs the same change there. Index 2, for example, must stay DisableAdsAndroid.
    built.toggles = {
        &PanelParts::MakeToggle(dev, "AutoPlay", {0.5f, 0.74f}, "Autoplay"),
        &PanelParts::MakeToggle(dev, "Debug", {0.5f, 0.6f}, "Debug: no advertisements"),
        &PanelParts::MakeToggle(dev, "DisableAdsAndroid", {0.5f, 0.46f}, "Disable ads on Android"),
        &PanelParts::MakeToggle(dev, "OverloadFireBaseConfig", {0.5f, 0.32f}, "Built-in song lists"),
    };

    // A child of the card, not of a page, so it serves both. Pages must keep clear of its top
    // edge, at 0.12 * 820 + 45 = 143 units up the card.
    built.close = &PanelParts::MakeButton(card, "Close", {0.5f, 0.12f}, {360.0f, 90.0f}, "Close");
    built.focus->cancelButton = built.close;

    auto& devTool = root.AddComponent<DevTool>();
    devTool._panel = &panel;
    devTool._panelPass = &pass;
    devTool._panelDev = &dev;
    devTool._passInput = built.passInput;
    devTool._passMessage = built.passMessage;
    devTool._toggleAutoPlay = built.toggles[0];
    devTool._toggleDebug = built.toggles[1];
    devTool._toggleDisableAdsAndroid = built.toggles[2];
    devTool._toggleOverloadFireBaseConfig = built.toggles[3];
    built.devTool = &devTool;

    built.confirm->onClick.Add(devTool.Listener<&DevTool::OnLoginWithPass>());
    built.close->onClick.Add(devTool.Listener<&DevTool::OnCloseClicked>());
    if (hiddenControl) hiddenControl->onClick.Add(devTool.Listener<&DevTool::OnDevToolClicked>());

    root.SetActive(true);
    return built;
}

}  // namespace bopper
