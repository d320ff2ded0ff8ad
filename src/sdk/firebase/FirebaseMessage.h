// FirebaseMessage: one message as a push transport delivers it: who sent it, its id, its data
// pairs and the notification's title and body.
#pragma once

#include <map>
#include <string>

namespace Corvane::QuorumSDK::Core {

struct FirebaseMessage {
    std::string From;
    std::string MessageId;
    std::map<std::string, std::string> Data;
    std::string NotificationTitle;
    std::string NotificationBody;
};

}  // namespace Corvane::QuorumSDK::Core
