// ServiceObserver: its subscription.
#include "sdk/ServiceObserver.h"

#include "sdk/Bootstrap.h"

namespace Corvane::QuorumSDK::Core {

// Gives Bootstrap this object's address on creation and withdraws it on destruction. A derived
// class overriding either hook must call the base version too.
void ServiceObserver::Awake() { Bootstrap::Subscribe(this); }
void ServiceObserver::OnDestroy() { Bootstrap::Unsubscribe(this); }

}  // namespace Corvane::QuorumSDK::Core
