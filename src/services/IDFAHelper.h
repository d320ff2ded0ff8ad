// IDFAHelper: the state of the advertising-identifier permission. Only one phone system asks
// for it; everywhere else, this desktop included, it counts as asked for and granted, and asking
// does nothing.
#pragma once

#include <optional>

namespace bopper {

// A system version, major.minor.
struct IDFAVersion {
    int major = 0;
    int minor = 0;
    bool operator==(const IDFAVersion&) const = default;
};

class IDFAHelper {
public:
    static inline const IDFAVersion TARGET_IOS_VERSION{14, 0};
    static inline bool requestPermissionComplete = false;
    static inline bool hasRequested = false;
    static inline bool allowedIDFAPermission = true;
    static inline std::optional<IDFAVersion> currentVersion;
    static inline bool enableIDFA = true;

    static bool HasRequested() { return true; }
    static bool AllowedIDFAPermission() { return true; }
    // Logs "[IDFA] Init!"; the permission counts as asked for and granted.
    static void Init(bool enable);
    static void ResquestIDFAPermission() {}

private:
    static void CheckAndRequestIDFA() {}
    static void OnAuthorizationComplete(int status) { (void)status; }
};

}  // namespace bopper
