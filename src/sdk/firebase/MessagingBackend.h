// MessagingBackend: the game's own push-messaging back end, in place of a vendor's. A desktop has
// no push transport: the registration token is random, made once and kept in the settings
// ("messaging.token"); subscribed topics are kept there too ("messaging.topics", comma-separated);
// the notification permission is granted at once; and no message arrives unless one is injected
// (InjectMessage: what a transport would deliver). The token goes to the token listeners once,
// in the first frame that has one; every completion and delivery runs on the main thread, in a
// later frame than the call.
//
// Holds: the settings (set by the start-up, not owned; without them token and topics last for
// this run only), the topics, the calls waiting for the next frame.
// Publishes: MessageReceived, TokenReceived.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"
#include "sdk/firebase/FirebaseMessage.h"
#include "sdk/firebase/TaskStatus.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {
class Settings;
}

namespace Corvane::QuorumSDK::Core {

class MessagingBackend : public bopper::Component {
public:
    static constexpr std::string_view kTokenKey = "messaging.token";
    static constexpr std::string_view kTopicsKey = "messaging.topics";

    bopper::Settings* settings = nullptr;

    bopper::ListenerList<void(const FirebaseMessage&)> MessageReceived;
    bopper::ListenerList<void(const std::string&)> TokenReceived;

    // The running engine's back end: the one in its scenes, else a new one on a persistent object
    // of its own. Null without an engine.
    static MessagingBackend* DefaultInstance();

    // A topic name is 1 to 900 of the letters, digits and -_.~% ; another is refused (Faulted,
    // with a warning). Subscribing again to a topic changes nothing.
    void SubscribeAsync(std::string_view topic, std::function<void(TaskStatus)> done = {});
    void RequestPermissionAsync(std::function<void(TaskStatus)> done = {});
    void InjectMessage(FirebaseMessage message);

    // The token, made (and stored) on first use.
    std::string RegistrationToken();
    std::vector<std::string> SubscribedTopics() const;

protected:
    void Update() override;

private:
    void Later(std::function<void()> call);

    std::string _token;  // this run's, when there are no settings
    std::vector<std::string> _topics;  // the same
    bool _tokenDelivered = false;
    std::vector<std::function<void()>> _later, _delivering;
};

}  // namespace Corvane::QuorumSDK::Core
