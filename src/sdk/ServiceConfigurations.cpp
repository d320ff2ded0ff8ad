// ServiceConfigurations: reading the switch document and looking a package up.
#include "sdk/ServiceConfigurations.h"

#include "engine/resources/JsonDocument.h"
#include "engine/resources/Resources.h"
#include "sdk/Development.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

namespace Corvane::QuorumSDK::Core {

// Loads the package switches and answers whether a package is on, leaning towards on when nothing
// says otherwise. Load fetches the text and hands it to Parse, which maps it through the two field
// tables; IsEnable then scans the resulting list. Absent, unreadable and malformed input come out
// as an empty list, for which IsEnable returns true.
const bopper::reflect::ClassInfo<ServiceConfiguration>& ServiceConfiguration::Reflection() {
    static const bopper::reflect::ClassInfo<ServiceConfiguration> info{
        bopper::reflect::Field("name", &ServiceConfiguration::name),
        bopper::reflect::Field("enable", &ServiceConfiguration::enable),
    };
    return info;
}

const bopper::reflect::ClassInfo<ServiceConfigurations>& ServiceConfigurations::Reflection() {
    static const bopper::reflect::ClassInfo<ServiceConfigurations> info{
        bopper::reflect::Field("configs", &ServiceConfigurations::configs),
    };
    return info;
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because a plain char may be negative, and tolower is
               // undefined for negative values other than EOF.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void Warn(std::string_view why) {
    Development::Log("[ServiceConfigurations] | not read, every package is on: " + bopper::JsonDocument::Printable(why),
                     bopper::LogLevel::Warning);
}

}  // namespace

bool ServiceConfigurations::IsEnable(std::string_view serviceName) const {
    if (serviceName.empty()) return true;
    // The first match decides: with "Ads" off listed ahead of "ads" on, asking for "ADS" gives
    // false.
    for (const ServiceConfiguration& config : configs)
        if (SameIgnoringCase(config.name, serviceName)) return config.enable;
    return true;
}

ServiceConfigurations ServiceConfigurations::Parse(std::string_view text) {
    try {
        return bopper::reflect::FromJson<ServiceConfigurations>(bopper::JsonDocument::Parse(text));
    } catch (const bopper::reflect::JsonError& e) {
        Warn(e.Message());
    } catch (const std::exception& e) {
        Warn(e.what());
    }
    return {};
}

ServiceConfigurations ServiceConfigurations::Load(const bopper::Resources* resources) {
    // A resource that does not resolve passes silently; one that resolves but yields no text is
    // warned about below.
    if (!resources || !resources->Resolve(kResourceName, bopper::Resources::kTextExtensions)) return {};
    const auto text = resources->LoadText(kResourceName, kMaxBytes);
    if (!text) {
        Warn("the resource could not be read");
        return {};
    }
    return Parse(*text);
}

}  // namespace Corvane::QuorumSDK::Core
