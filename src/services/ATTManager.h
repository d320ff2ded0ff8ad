// ATTManager: the scene component that would ask for the advertising-identifier permission where
// a system asks for it; on this desktop there is nothing to ask, and it does nothing.
#pragma once

#include "engine/core/Component.h"

namespace bopper {

class ATTManager : public Component {};

}  // namespace bopper
