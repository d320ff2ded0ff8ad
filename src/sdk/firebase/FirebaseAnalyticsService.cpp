// FirebaseAnalyticsService: turning collection on, converting and sending events.
#include "sdk/firebase/FirebaseAnalyticsService.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/DeveloperLog.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "sdk/CorConfig.h"
#include "sdk/Development.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>

namespace Corvane::QuorumSDK::Core {

namespace {

// Converts events into named parameters and appends them to the shared journal together with the
// user id and user properties held at that moment. Parameters given as AnalyticsParameters are
// first converted into the reused _converted buffer, then follow the same path as ready-made ones
// to Send. The LogEvent overloads check m_enable; Send itself does not, so new callers must. Send
// cleans the names, adds the network state and catches whatever is thrown. The buffers are members
// shared by all events, so each event overwrites the last one's contents.
constexpr std::string_view kBackEnd = "firebase";

std::string_view ReachabilityName() {
    bopper::Engine* engine = bopper::Engine::Current();
    const bopper::NetworkReachability reachability =
        engine ? engine->GetApplication().internetReachability : bopper::NetworkReachability::NotReachable;
    switch (reachability) {
        case bopper::NetworkReachability::NotReachable: return "NotReachable";
        case bopper::NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case bopper::NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Covers a reachability value outside the three named ones.
    return "NotReachable";
}

// Makes `value` hold `text`, keeping the buffer it had.
void SetText(std::variant<std::int64_t, double, std::string>& value, std::string_view text) {
    if (auto* held = std::get_if<std::string>(&value)) held->assign(text);
    else value.emplace<std::string>(text);
}

// Stores the number as its decimal text, so the parameter travels as a string and not as a number.
template <class Number>
void SetNumberText(std::variant<std::int64_t, double, std::string>& value, Number number) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    SetText(value, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

}  // namespace

void FirebaseAnalyticsService::ToEventName(std::string& name) {
    // Replaces one character by one, so the length stays the same: "sub offer-show" becomes
    // "sub_offer_show".
    std::replace_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '-'; }, '_');
}

void FirebaseAnalyticsService::OnServiceEnabled() {
    serviceStatus = ServiceStatus::Available;
    _collectionEnabled = true;
    if (!_journal) _journal = AnalyticsJournal::Shared();
    Development::Log("Enabling FIREBASE ANALYTIC.", bopper::LogLevel::Log);
    // Sent before the session count is set below, so on a first enabling this event does not carry
    // that property.
    LogEvent("fb_analytics_initialize");
    // Counted in the store itself, so runs sharing a data folder lose no session.
    int sessions = 1;
    if (bopper::Settings* settings = CorConfig::GetSettings())
        settings->UpdateInt(kOpenSessionKey, [&sessions](std::optional<int> stored) {
            // Computed from the stored number and not by adding to sessions: nothing stored gives
            // 1, a stored 4 gives 5. The captured variable brings the result out for the user
            // property; without settings it stays 1.
            sessions = stored.value_or(0) + 1;
            return sessions;
        });
    SetUserProperty(kOpenSessionKey, std::to_string(sessions));
}

void FirebaseAnalyticsService::SetUserId(std::string_view userId) { _userId.assign(userId); }

void FirebaseAnalyticsService::SetUserProperty(std::string_view key, std::string_view value) {
    // A known key is overwritten in place, so each name appears once and the properties keep the
    // order in which they were first set.
    for (auto& [name, text] : _userProperties)
        if (name == key) return text.assign(value), void();
    _userProperties.emplace_back(std::string(key), std::string(value));
}

void FirebaseAnalyticsService::LogEvent(std::string_view eventName) {
    if (!m_enable) return;
    Send(eventName, {});
}

void FirebaseAnalyticsService::LogEvent(std::string_view eventName, const AnalyticsParameters& param) {
    if (param.empty()) return LogEvent(eventName);
    std::size_t used = 0;
    for (const auto& [key, value] : param) {
        if (std::holds_alternative<std::monostate>(value)) {
            // An event sent with a value never set (an interstitial's empty fields): the event goes
            // on without it, and only a developer can do anything about it.
            if (Development::isActiveLog) bopper::WriteForDevelopers(bopper::LogLevel::Warning, "Parameter " + key + " is null");
            continue;
        }
        if (_converted.size() <= used) _converted.emplace_back();
        Parameter& p = _converted[used++];
        p.name.assign(key);
        std::visit(
            [&p](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::int64_t>) p.value = v;
                else if constexpr (std::is_same_v<V, double>) p.value = v;
                else if constexpr (std::is_same_v<V, float>) p.value = static_cast<double>(v);
                else if constexpr (std::is_same_v<V, std::string>) SetText(p.value, v);
                else if constexpr (std::is_same_v<V, bool>) SetText(p.value, v ? "true" : "false");
                else if constexpr (std::is_same_v<V, std::int32_t>) SetNumberText(p.value, v);
            },
            value);
    }
    LogEvent(eventName, std::span<const Parameter>(_converted.data(), used));
}

void FirebaseAnalyticsService::LogEvent(std::string_view eventName, std::span<const Parameter> parameters) {
#ifndef NDEBUG
    // Logged ahead of the m_enable check, so debug builds show these events even while sending is
    // off.
    Development::Log("[Firebase Analytics] LogEvent: " + std::string(eventName), bopper::LogLevel::Log);
#endif
    if (!m_enable) return;
    Send(eventName, parameters);
}

void FirebaseAnalyticsService::Send(std::string_view eventName, std::span<const Parameter> parameters) {
    try {
        // Fetched here as well, so an event sent before OnServiceEnabled still finds a journal.
        if (!_journal) _journal = AnalyticsJournal::Shared();
        _name.assign(eventName);
        ToEventName(_name);
        _written.clear();
        // Sized before the loop because _written keeps views into these names; growing the vector
        // later could move the strings under them.
        if (_names.size() < parameters.size()) _names.resize(parameters.size());
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const Parameter& p = parameters[i];
            _names[i].assign(p.name);
            ToEventName(_names[i]);
            AnalyticsJournal::Value value = std::visit(
                [](const auto& v) -> AnalyticsJournal::Value {
                    using V = std::decay_t<decltype(v)>;
                    // Text is passed as a view into the caller's parameter, not copied, so the
                    // parameters must stay alive until Append returns.
                    if constexpr (std::is_same_v<V, std::string>) return std::string_view(v);
                    else return v;
                },
                p.value);
            _written.push_back({_names[i], value});
        }
        // Added after the caller's parameters and read anew for each event, so it gives the
        // network state at sending time.
        _written.push_back({"NetworkReachability", ReachabilityName()});
        _journal->Append(kBackEnd, _name, _written, _userId, _userProperties);
    } catch (...) {
        // The exception ends here as a log line, so a failed event is lost but the caller carries
        // on.
        Development::Log("Firebase LogEvent Exception:" + bopper::Log::Describe(std::current_exception()),
                         bopper::LogLevel::Exception);
    }
}

}  // namespace Corvane::QuorumSDK::Core
