// Registration of the frame animations, the dialogue and the hit-zone highlight for object templates.
#pragma once

namespace bopper {

// SpriteFBFAnimation, FlyingArrowConfirmAnim, DialogConversation, TapZoneHighLight. Calling again
// is harmless.
void RegisterFrameAnimationComponents();

}  // namespace bopper
