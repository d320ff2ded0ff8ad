// FirebaseSetup: forwarding to the analytics back end.
#include "services/FirebaseSetup.h"

#include "sdk/Bootstrap.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"

namespace bopper {

using Corvane::QuorumSDK::Core::Bootstrap;
using Corvane::QuorumSDK::Core::FirebaseAnalyticsService;

// Looks the service up on each call; while none is registered the id is dropped, not kept for
// later.
void FirebaseSetup::SetUserId(std::string_view userId) {
    if (auto* analytics = Bootstrap::GetService<FirebaseAnalyticsService>()) analytics->SetUserId(userId);
}

// Like SetUserId, a pair given before the service is registered is lost and must be set again.
void FirebaseSetup::SetUserProperty(std::string_view key, std::string_view value) {
    if (auto* analytics = Bootstrap::GetService<FirebaseAnalyticsService>()) analytics->SetUserProperty(key, value);
}

}  // namespace bopper
