// FirebaseMessagingService: coming up, and forwarding.
#include "sdk/firebase/FirebaseMessagingService.h"

#include "sdk/Bootstrap.h"
#include "sdk/ConfigurationService.h"
#include "sdk/Development.h"
#include "sdk/firebase/MessagingBackend.h"

namespace Corvane::QuorumSDK::Core {
namespace {

// Connects the messaging back end to the two callbacks the game can set. Startup loads the topics
// before the base class starts waiting for the dependency check, because OnServiceEnabled reads
// them when that check passes; it adds the listeners first and then queues the subscriptions. A
// message or token goes from the back end's list to a handler and on to the callback held at that
// moment.
void Write(const std::string& s) { Development::Log(s, bopper::LogLevel::Log); }

}  // namespace

void FirebaseMessagingService::Startup() {
    if (auto* configurations = Bootstrap::GetService<ConfigurationService>())
        configuration = configurations->GetConfiguration<FirebaseMessagingService, FirebaseMessagingConfig>();
    FirebaseService::Startup();
}

void FirebaseMessagingService::OnServiceEnabled() {
    MessagingBackend* backend = MessagingBackend::DefaultInstance();
    if (!backend) return;
    backend->MessageReceived.Add(Listener<&FirebaseMessagingService::OnMessageReceivedHandler>());
    backend->TokenReceived.Add(Listener<&FirebaseMessagingService::OnTokenReceivedHandler>());
    if (configuration) {
        for (const std::string& topic : configuration->Topics) {
            // The lambda copies the topic because the completion runs in a later frame, when the
            // loop variable is gone. A refused topic ends as Faulted and writes no line here.
            backend->SubscribeAsync(topic, [topic](TaskStatus status) {
                if (status == TaskStatus::Completed) Write("[FirebaseMessaging] SubscribeAsync " + topic);
            });
        }
    }
    Write("[FirebaseMessaging] Firebase Messaging Initialized");
    backend->RequestPermissionAsync([](TaskStatus) { Write("[FirebaseMessaging] RequestPermissionAsync done"); });
}

void FirebaseMessagingService::OnMessageReceivedHandler(const FirebaseMessage& message) {
    if (_onMessageReceived) _onMessageReceived(message);
}

void FirebaseMessagingService::OnTokenReceivedHandler(const std::string& token) {
    if (_onTokenReceived) _onTokenReceived(token);
}

}  // namespace Corvane::QuorumSDK::Core
