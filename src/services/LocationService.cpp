// LocationService: the lookup at start, the web request and the reply's reading.
#include "services/LocationService.h"

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/JsonDocument.h"
#include "engine/web/WebClient.h"
#include "services/ISystemLanguageExtensions.h"
#include "services/StoredSettings.h"

#include <cctype>

namespace bopper {
namespace {

// Finds a country from the system language, then lets a web reply replace it. Start works out the
// language's country and calls GetLocation, which sends the request; Location::Parse checks the
// body, and a LocationTask carries the outcome to its listeners. An empty address, a failed
// request and an unusable reply all finish the task with nothing, so callers have one kind of
// failure to handle. The address is taken from serverURL and functionName when the request is
// made, so ReadAddressFromSettings has to run before Start for the stored address to count.
bool IsCountryCode(const std::string& code) {
    // std::isalpha is undefined for negative values, hence the casts; the 0x80 limits drop letters
    // a locale may add. "FR" and "fr" both pass, with their case unchanged, while "FRA" fails on
    // its size.
    return code.size() == 2 && std::isalpha(static_cast<unsigned char>(code[0])) &&
           std::isalpha(static_cast<unsigned char>(code[1])) && static_cast<unsigned char>(code[0]) < 0x80 &&
           static_cast<unsigned char>(code[1]) < 0x80;
}

}  // namespace

LocationService::LocationTask::LocationTask() : _state(std::make_shared<State>()) {}

void LocationService::LocationTask::Then(std::function<void(const LocationTask&)> then) const {
    if (!then) return;
    // A finished task calls back before Then returns, so callers must have their own state ready
    // first.
    if (_state->done) {
        then(*this);
        return;
    }
    _state->listeners.push_back(std::move(then));
}

void LocationService::LocationTask::Finish(std::optional<Location> result) const {
    // The first result wins: a second Finish neither replaces it nor calls anyone again.
    if (_state->done) return;
    _state->result = std::move(result);
    _state->done = true;
    // The list is moved out once `done` is set, so a listener that calls Then on this task runs at
    // once instead of growing the vector being looped over.
    auto listeners = std::move(_state->listeners);
    _state->listeners.clear();
    for (auto& listener : listeners) listener(*this);
}

std::optional<LocationService::Location> LocationService::Location::Parse(std::string_view body, std::string& why) {
    nlohmann::json document;
    try {
        document = JsonDocument::Parse(body);
    } catch (const JsonDocument::ParseError& e) {
        why = e.what();
        return std::nullopt;
    }
    if (!document.is_object()) {
        why = "the reply is not a JSON object";
        return std::nullopt;
    }
    const auto location = document.find("location");
    if (location == document.end() || !location->is_object()) {
        why = "the reply has no \"location\" object";
        return std::nullopt;
    }
    const auto country = location->find("country");
    // The type check keeps get<std::string>() from throwing on a number or a null.
    if (country == location->end() || !country->is_string()) {
        why = "the reply's location has no \"country\" text";
        return std::nullopt;
    }
    Location reply;
    reply.location.country = country->get<std::string>();
    if (!IsCountryCode(reply.location.country)) {
        why = "the reply's country " + JsonDocument::Printable(reply.location.country, 40) + " is not a two-letter code";
        return std::nullopt;
    }
    return reply;
}

void LocationService::ReadAddressFromSettings() {
    serverURL = StoredSettings::GetString("LocationService", SERVER_URL_KEY).value_or("");
    functionName = StoredSettings::GetString("LocationService", FUNCTION_NAME_KEY).value_or("");
}

void LocationService::Start() {
    const std::string& language = GetEngine().GetApplication().systemLanguage;
    // Set before the lookup, because with an empty serverURL the listener below runs inside Then
    // and already needs this fallback.
    languageCountryCode = ISystemLanguageExtensions::ToCountryCode(ISystemLanguageExtensions::FromName(language));
    Log::Info("[LocationService] | system language " + JsonDocument::Printable(language, 40) +
              ": without a location service the country is " + languageCountryCode);
    // The listener captures `this` and may run much later, so it tests this token before touching
    // a member.
    LivenessToken alive = Token();
    GetLocation().Then([this, alive](const LocationTask& task) {
        if (!alive.IsAlive()) return;
        // The country first, then the flag that says it is there.
        countryCode = task.Result() ? task.Result()->location.country : languageCountryCode;
        Log::Info("location " + countryCode);
        isInit = true;
    });
}

LocationService::LocationTask LocationService::GetLocation() {
    LocationTask task;
    if (serverURL.empty()) {
        Log::Info(std::string("[LocationService] | no location service is configured (") + std::string(SERVER_URL_KEY) +
                  " is empty); no request is made");
        task.Finish(std::nullopt);
        return task;
    }
    // The two parts are joined as they are; a slash between them has to come from one of the
    // settings.
    WebRequest request = WebRequest::Get(serverURL + functionName);
    request.timeoutMs = kTimeoutMs;
    request.connectTimeoutMs = kTimeoutMs;
    // A country's reply is a few bytes; a big one is not a reply.
    request.maxResponseBytes = 64u << 10;
    // The captured copy shares its state with the task returned below, so finishing it here
    // reaches the caller's listeners.
    auto onDone = [task](const WebResponse& response) {
        if (!response.IsSuccess()) {
            Log::Warning("Error While Sending: " + JsonDocument::Printable(response.error));
            task.Finish(std::nullopt);
            return;
        }
        Log::Info("Received response from server: " + JsonDocument::Printable(response.body, kMaxLoggedBody));
        std::string why;
        std::optional<Location> reply = Location::Parse(response.body, why);
        if (!reply) Log::Warning("[LocationService] | the reply is not a location: " + why);
        task.Finish(std::move(reply));
    };
    // Skipped once the service is gone: nobody is left to take the answer.
    GetEngine().GetWeb().Send(std::move(request), std::move(onDone), {}, Token());
    return task;
}

void LocationService::GetLocation(std::function<void(const std::string&)> callback) {
    // Each call makes its own request and leaves countryCode and isInit alone.
    GetLocation().Then([callback = std::move(callback)](const LocationTask& task) {
        if (callback) callback(task.Result() ? task.Result()->location.country : COUNTRY_CODE_ERROR);
    });
}

}  // namespace bopper
