// FirebaseMessagingService: the SDK layer's push-messaging service. Started by the container, it
// reads its asset ("FirebaseMessagingConfig") and comes up with the dependency check; once
// enabled it listens to the back end's messages and token (each forwarded to its callback when
// one is set), subscribes to the asset's topics in order, and asks for the notification
// permission.
//
// Holds: its configuration asset (none when it is missing), the two callbacks.
// Subscribes: the back end's MessageReceived and TokenReceived, when enabled.
#pragma once

#include "sdk/firebase/FirebaseMessagingConfig.h"
#include "sdk/firebase/FirebaseService.h"
#include "sdk/firebase/IFirebaseMessaging.h"

#include <optional>
#include <string>
#include <string_view>

namespace Corvane::QuorumSDK::Core {

class FirebaseMessagingService : public FirebaseService, public IFirebaseMessaging {
public:
    std::optional<FirebaseMessagingConfig> configuration;

    void Startup() override;
    MessageCallback& OnMessageReceived() override { return _onMessageReceived; }
    TokenCallback& OnTokenReceived() override { return _onTokenReceived; }

    // The forwarding handlers, in this order.
    virtual void OnMessageReceivedHandler(const FirebaseMessage& message);
    virtual void OnTokenReceivedHandler(const std::string& token);

protected:
    std::string_view ServiceName() const override { return "Firebase Messaging"; }
    void OnServiceEnabled() override;

private:
    MessageCallback _onMessageReceived;
    TokenCallback _onTokenReceived;
};

}  // namespace Corvane::QuorumSDK::Core
