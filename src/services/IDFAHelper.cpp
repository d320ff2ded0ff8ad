// IDFAHelper: Init on a system that never asks.
#include "services/IDFAHelper.h"

#include "engine/log/Log.h"

namespace bopper {

void IDFAHelper::Init(bool enable) {
    Log::Info("[IDFA] Init!");
    allowedIDFAPermission = true;
    hasRequested = true;
    requestPermissionComplete = true;
    enableIDFA = enable;
    currentVersion = IDFAVersion{1, 0};
}

}  // namespace bopper
