// ConfigurationService: finding and reading a configuration asset.
#include "sdk/ConfigurationService.h"

#include "engine/resources/Resources.h"
#include "sdk/Bootstrap.h"

namespace Corvane::QuorumSDK::Core {

// Turns a named text resource into parsed JSON for GetConfiguration, preferring the service's own
// resources over the container's. Having no resources at all is reported like a missing asset, and
// each failure is logged here, so the caller only tests for a value.
std::optional<nlohmann::json> ConfigurationService::LoadAsset(const std::string& name) const {
    const bopper::Resources* from = resources ? resources : Bootstrap::Instance ? Bootstrap::Instance->resources : nullptr;
    if (!from || !from->Resolve(name, bopper::Resources::kTextExtensions)) {
        Development::Log("Could not found " + name + " asset", bopper::LogLevel::Error);
        return std::nullopt;
    }
    // Resolve has already found the asset, so an empty result means it is unreadable or larger
    // than kMaxAssetBytes, 1048576 bytes.
    const auto text = from->LoadText(name, kMaxAssetBytes);
    if (!text) {
        Fail(name, "it could not be read");
        return std::nullopt;
    }
    try {
        return bopper::JsonDocument::Parse(*text);
    } catch (const std::exception& e) {
        Fail(name, e.what());
    }
    return std::nullopt;
}

void ConfigurationService::Fail(const std::string& name, std::string_view why) {
    Development::Log("[ConfigurationService] | the asset " + bopper::JsonDocument::Printable(name, 100) +
                         " is not read: " + bopper::JsonDocument::Printable(why),
                     bopper::LogLevel::Error);
}

}  // namespace Corvane::QuorumSDK::Core
