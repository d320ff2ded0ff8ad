// MessagingBackend: the token, the topics and the deliveries.
#include "sdk/firebase/MessagingBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/JsonDocument.h"
#include "engine/storage/Settings.h"
#include "engine/storage/StoredRandomId.h"
#include "sdk/Development.h"

#include <algorithm>
#include <random>

namespace Corvane::QuorumSDK::Core {
namespace {

// Keeps the registration token and the topics, and delivers messages and completions from Update.
// Calls that take a callback do not run it themselves: they queue it through Later, so a caller is
// not answered inside its own call. Token and topics come from the settings when these are set,
// otherwise from the members. A topic name cannot hold a comma, and the stored list depends on
// that, as it is joined and split on commas.
bool IsTopicName(std::string_view topic) {
    return !topic.empty() && topic.size() <= 900 && std::all_of(topic.begin(), topic.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.' || c == '~' || c == '%';
    });
}

// Pieces that are not topic names are dropped, so a damaged entry does not spoil the others:
// "news,,a b,vip" gives news and vip, and an empty text gives no topics.
std::vector<std::string> SplitTopics(std::string_view text) {
    std::vector<std::string> topics;
    while (!text.empty()) {
        const auto comma = text.find(',');
        // When no comma is left, npos as the length takes the whole rest of the text.
        const std::string_view topic = text.substr(0, comma);
        if (IsTopicName(topic)) topics.emplace_back(topic);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return topics;
}

}  // namespace

MessagingBackend* MessagingBackend::DefaultInstance() {
    bopper::Engine* engine = bopper::Engine::Current();
    if (!engine) return nullptr;
    bopper::SceneManager& scenes = engine->GetSceneManager();
    if (auto* found = scenes.FindObjectOfType<MessagingBackend>(true)) return found;
    bopper::SceneObject& object = scenes.CreateObject("Messaging");
    // The object has to outlive scene changes, because it carries the listeners, the queued calls
    // and the record that the token was delivered.
    scenes.DontDestroyOnLoad(object);
    return &object.AddComponent<MessagingBackend>();
}

std::string MessagingBackend::RegistrationToken() {
    if (settings) return bopper::StoredRandomId(*settings, kTokenKey);
    if (_token.empty()) {
        std::random_device random;
        static constexpr char kDigits[] = "0123456789abcdef";
        // The low four bits pick one of the sixteen digits, so 32 rounds give a token of 128
        // random bits.
        for (int i = 0; i < 32; ++i) _token.push_back(kDigits[random() & 0xF]);
    }
    return _token;
}

std::vector<std::string> MessagingBackend::SubscribedTopics() const {
    return settings ? SplitTopics(settings->GetString(kTopicsKey)) : _topics;
}

void MessagingBackend::SubscribeAsync(std::string_view topic, std::function<void(TaskStatus)> done) {
    if (!IsTopicName(topic)) {
        Development::Log("[FirebaseMessaging] the topic " + bopper::JsonDocument::Printable(topic, 100) +
                             " is not a topic name; not subscribed",
                         bopper::LogLevel::Warning);
        Later([done] { if (done) done(TaskStatus::Faulted); });
        return;
    }
    // This is a copy, written back only when the topic is new. With "a,b" stored, subscribing to c
    // stores "a,b,c", while subscribing to b writes nothing and still ends as Completed.
    std::vector<std::string> topics = SubscribedTopics();
    if (std::find(topics.begin(), topics.end(), topic) == topics.end()) {
        topics.emplace_back(topic);
        if (settings) {
            std::string joined;
            for (const std::string& t : topics) joined += (joined.empty() ? "" : ",") + t;
            settings->SetString(kTopicsKey, joined);
        } else {
            _topics = std::move(topics);
        }
    }
    Later([done] { if (done) done(TaskStatus::Completed); });
}

void MessagingBackend::RequestPermissionAsync(std::function<void(TaskStatus)> done) {
    // A desktop asks nobody before showing a notification.
    Later([done] { if (done) done(TaskStatus::Completed); });
}

void MessagingBackend::InjectMessage(FirebaseMessage message) {
    // The message moves into the queued call, so it lives until delivery. The queue is a member,
    // so the captured pointer is not kept beyond this object.
    Later([this, message = std::move(message)] { MessageReceived.Invoke(message); });
}

void MessagingBackend::Later(std::function<void()> call) { _later.push_back(std::move(call)); }

void MessagingBackend::Update() {
    // The token goes out only once, so it is held back until there is a listener to take it.
    if (!_tokenDelivered && !TokenReceived.Empty()) {
        _tokenDelivered = true;
        TokenReceived.Invoke(RegistrationToken());
    }
    if (_later.empty()) return;
    // The swap leaves _later empty for whatever the callbacks queue. Those calls run in the next
    // frame and cannot disturb the vector being walked.
    _delivering.swap(_later);
    for (const auto& call : _delivering) call();
    _delivering.clear();
}

}  // namespace Corvane::QuorumSDK::Core
