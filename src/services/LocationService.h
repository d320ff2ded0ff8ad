// LocationService: finds the player's country once per run, a scene-persistent single instance.
// At Start it asks the location web service (serverURL followed by functionName, GET, 2 s
// time-out) and, without an answer, falls back on the country of the system's language. The
// result is a two-letter code, read through GetCountryCode(); nothing in the game reads it yet.
//
// The address comes from the settings "location.serverUrl" and "location.functionName" (empty by
// default: no request is made, and the language decides). The web client checks the address:
// https, or plain http to loopback only; a refused one falls back like a failed one. The reply is
// outside input: it is logged cut to a few hundred printable characters, and only a country of two
// ASCII letters is taken.
//
// Holds: the address; the country found and the language's country; whether the lookup ended.
#pragma once

#include "framework/SingletonMono.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class LocationService : public GFramework::Utils::SingletonMono<LocationService> {
public:
    static inline const std::string COUNTRY_CODE_JAPAN = "JP";
    static inline const std::string COUNTRY_CODE_CHINA = "CN";
    static inline const std::string COUNTRY_CODE_VN = "VN";
    static inline const std::string COUNTRY_CODE_ERROR = "error";

    // Settings that hold the address.
    static constexpr std::string_view SERVER_URL_KEY = "location.serverUrl";
    static constexpr std::string_view FUNCTION_NAME_KEY = "location.functionName";
    // The whole request, connection included.
    static constexpr long kTimeoutMs = 2000;
    // The longest part of a reply the log quotes.
    static constexpr std::size_t kMaxLoggedBody = 300;

    // The service's reply: {"location":{"country":"FR"}}.
    struct Location {
        struct Data {
            std::string country;
        };
        Data location;

        // The reply in `body`; nothing (with a short printable why) when it is not JSON, has no
        // "location" object with a "country" string, or that country is not two ASCII letters.
        static std::optional<Location> Parse(std::string_view body, std::string& why);
    };

    // The pending result of one lookup: a Location, or nothing once it failed. Copies share one.
    class LocationTask {
    public:
        LocationTask();
        bool IsDone() const { return _state->done; }
        const std::optional<Location>& Result() const { return _state->result; }
        // `then` runs once the lookup is done: at once when it is, else when it ends.
        void Then(std::function<void(const LocationTask&)> then) const;
        void Finish(std::optional<Location> result) const;

    private:
        struct State {
            bool done = false;
            std::optional<Location> result;
            std::vector<std::function<void(const LocationTask&)>> listeners;
        };
        std::shared_ptr<State> _state;
    };

    std::string serverURL;
    std::string functionName;
    std::string countryCode;
    std::string languageCountryCode;
    bool isInit = false;

    // One GET of serverURL + functionName (see above). Logs "Error While Sending: " + the error on
    // a failure, "Received response from server: " + the reply otherwise (and the parse error when
    // it is not a location).
    LocationTask GetLocation();
    // One lookup; `callback` gets the reply's country, or "error".
    void GetLocation(std::function<void(const std::string&)> callback);
    const std::string& GetCountryCode() const { return countryCode; }

    // The address from the settings (empty when unset).
    void ReadAddressFromSettings();

protected:
    void Start() override;
};

}  // namespace bopper
