// GoogleServiceChecker: the one check and its error line.
#include "sdk/firebase/GoogleServiceChecker.h"

#include "sdk/Development.h"

#include <string>

namespace Corvane::QuorumSDK::Core {

// Runs the check and stores what it found, which ends the wait in FirebaseService. A failed result
// is stored as well, so the waiting services settle instead of waiting on.
void GoogleServiceChecker::Startup() {
    const DependencyStatus status = check ? check() : DependencyStatus::Available;
    _status = status;
    if (status != DependencyStatus::Available)
        Development::Log("Could not resolve all Firebase dependencies: " + std::string(DependencyStatusName(status)),
                         bopper::LogLevel::Error);
}

}  // namespace Corvane::QuorumSDK::Core
