// Registration of the frame animations, the dialogue and the hit-zone highlight.
#include "stage/FrameAnimationComponents.h"

#include "stage/DialogConversation.h"
#include "stage/FlyingArrowConfirmAnim.h"
#include "stage/SpriteFBFAnimation.h"
#include "stage/TapZoneHighLight.h"

namespace bopper {

void RegisterFrameAnimationComponents() {
    SpriteFBFAnimation::RegisterType();
    FlyingArrowConfirmAnim::RegisterType();
    DialogConversation::RegisterType();
    TapZoneHighLight::RegisterType();
}

}  // namespace bopper
