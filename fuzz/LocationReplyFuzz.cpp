// Fuzz target: the location service's reply, as the lookup reads and logs it. Whatever the body,
// reading it never throws and gives a country of two ASCII letters or a short printable reason;
// the logged excerpt of the body stays within its bound and holds no control character; a country
// read writes out into a reply that reads back as the same country.
#include "FuzzSupport.h"
#include "FuzzTargets.h"

#include "engine/resources/JsonDocument.h"
#include "services/LocationService.h"

#include <nlohmann/json.hpp>

namespace bopper::fuzz {

int FuzzLocationReply(const std::uint8_t* data, std::size_t size) {
    QuietOutput quiet;
    const std::string_view body = TextOf(data, size);
    const std::string logged = JsonDocument::Printable(body, LocationService::kMaxLoggedBody);
    BOPPER_FUZZ_CHECK(logged.size() <= LocationService::kMaxLoggedBody);
    for (char c : logged) BOPPER_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);

    std::string why;
    const auto reply = LocationService::Location::Parse(body, why);
    if (!reply) {
        BOPPER_FUZZ_CHECK(!why.empty() && why.size() <= 2 * JsonDocument::kMaxMessageBytes);
        for (char c : why) BOPPER_FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
        return 0;
    }
    const std::string& country = reply->location.country;
    BOPPER_FUZZ_CHECK(country.size() == 2);
    for (char c : country) BOPPER_FUZZ_CHECK((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
    const std::string written = nlohmann::json{{"location", {{"country", country}}}}.dump();
    const auto back = LocationService::Location::Parse(written, why);
    BOPPER_FUZZ_CHECK(back.has_value() && back->location.country == country);
    return 0;
}

}  // namespace bopper::fuzz
