// FirebaseAnalyticsService: the Firebase-shaped analytics back end. It comes up with the
// dependency check (FirebaseService); once enabled it turns collection on ("Enabling FIREBASE
// ANALYTIC."), sends "fb_analytics_initialize", counts the session in the stored integer
// "cor_open_session" and sets the user property of that name to the new count.
//
// Sending: event and parameter names have their blanks and hyphens turned into underscores; a
// parameter given as a value never set is skipped with the warning "Parameter <key> is null" (for
// developers: the log file has it, the terminal does not); a
// 64-bit integer stays an integer, a floating number stays one, anything else (32-bit integers
// included) is sent as its text; "NetworkReachability" (the device's reachability by name) is
// appended to every event. While the service is not enabled nothing is sent. Where the vendor
// would take the event, our own back end does: a line in the data folder's analytics journal
// (AnalyticsJournal, shared with the other back ends; posted on when a collector is set), with the
// user id and the user properties set so far. An error on the way logs
// "Firebase LogEvent Exception:" and the message, and the game goes on.
//
// The settings store (the count) is the SDK layer's (CorConfig::GetSettings); the data folder is
// the running engine's. The user id is what the caller gives: the random install id, never a
// device identifier.
//
// Holds: the user id and properties, the journal, buffers reused from one event to the next (an
// event allocates nothing once warm).
#pragma once

#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/analytics/IAnalytics.h"
#include "sdk/firebase/FirebaseService.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Corvane::QuorumSDK::Core {

class FirebaseAnalyticsService : public FirebaseService, public IAnalytics {
public:
    // One parameter as the back end takes it.
    struct Parameter {
        std::string name;
        std::variant<std::int64_t, double, std::string> value;
    };

    static constexpr const char* kOpenSessionKey = "cor_open_session";

    void LogEvent(std::string_view eventName) override;
    void LogEvent(std::string_view eventName, const AnalyticsParameters& param) override;
    void LogEvent(std::string_view eventName, std::span<const Parameter> parameters);
    // The id and the properties every later event is sent with.
    void SetUserId(std::string_view userId);
    void SetUserProperty(std::string_view key, std::string_view value);

    // Whether collection has been turned on (it is, once the service is enabled).
    bool IsCollectionEnabled() const { return _collectionEnabled; }
    const std::string& UserId() const { return _userId; }
    // The journal the events go to (made when the service is enabled); null before.
    AnalyticsJournal* Journal() const { return _journal.get(); }

    // Blanks and hyphens become underscores, in place.
    static void ToEventName(std::string& name);

protected:
    std::string_view ServiceName() const override { return "Firebase Analytics"; }
    void OnServiceEnabled() override;

private:
    void Send(std::string_view eventName, std::span<const Parameter> parameters);

    bool _collectionEnabled = false;
    std::string _userId;
    std::vector<AnalyticsJournal::Property> _userProperties;
    std::shared_ptr<AnalyticsJournal> _journal;
    // Reused buffers.
    std::string _name;
    std::vector<std::string> _names;
    std::vector<Parameter> _converted;
    std::vector<AnalyticsJournal::Parameter> _written;
};

}  // namespace Corvane::QuorumSDK::Core
