// JSON field table of the remote configuration.
#include "menus/FirebaseConfigManager.h"

namespace bopper {

const reflect::ClassInfo<FirebaseConfigManager>& FirebaseConfigManager::Reflection() {
    using reflect::Field;
    static const reflect::ClassInfo<FirebaseConfigManager> info{
        Field("config", &FirebaseConfigManager::config),
        Field("songMode", &FirebaseConfigManager::songMode),
        Field("storyMode", &FirebaseConfigManager::storyMode),
    };
    return info;
}

}  // namespace bopper
