// FacebookManager: a scene-persistent single instance that does nothing; the game keeps its
// place for a social sign-in it does not have.
#pragma once

#include "framework/SingletonMono.h"

namespace bopper {

class FacebookManager : public GFramework::Utils::SingletonMono<FacebookManager> {};

}  // namespace bopper
