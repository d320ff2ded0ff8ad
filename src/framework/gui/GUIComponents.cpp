// Registration of the screen framework's template components.
#include "framework/gui/GUIComponents.h"

#include "engine/reflect/ComponentFactory.h"
#include "engine/ui/Text.h"
#include "framework/gui/CloneScript.h"
#include "framework/gui/GUIAnimation.h"

namespace GFramework::GUI {

// Makes two component types known to the ComponentFactory, each under a type name with a table
// that pairs a field name with a member pointer. The names are strings apart from the C++ members,
// so renaming a member leaves the registered name as it was, while editing the string changes it.
// Registration has to come before a screen template that holds either component is instantiated,
// as GUIHandlerBase does on a screen's first use.
void RegisterGUIComponents() {
    using bopper::reflect::ComponentFactory;
    using bopper::reflect::Field;
    ComponentFactory::Register<CloneScript>("CloneScript", {
        Field("newName", &CloneScript::newName),
        Field("newPath", &CloneScript::newPath),
    });
    ComponentFactory::Register<GUIAnimation>("GUIAnimation", {
        Field("autoPlay", &GUIAnimation::autoPlay),
        Field("animType", &GUIAnimation::animType),
        Field("moveDistance", &GUIAnimation::moveDistance),
        Field("moveTo", &GUIAnimation::moveTo),
        Field("rotAngle", &GUIAnimation::rotAngle),
        Field("zoomScale", &GUIAnimation::zoomScale),
        Field("showingPercent", &GUIAnimation::showingPercent),
        Field("fromInt", &GUIAnimation::fromInt),
        Field("toInt", &GUIAnimation::toInt),
        Field("fromFloat", &GUIAnimation::fromFloat),
        Field("toFloat", &GUIAnimation::toFloat),
        Field("textBox", &GUIAnimation::textBox),
        Field("playType", &GUIAnimation::playType),
        Field("loopCount", &GUIAnimation::loopCount),
        Field("isReverseAnim", &GUIAnimation::isReverseAnim),
        Field("isResetPos", &GUIAnimation::isResetPos),
        Field("isPlayCoroutine", &GUIAnimation::isPlayCoroutine),
    });
}

}  // namespace GFramework::GUI
