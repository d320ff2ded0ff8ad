// ConfigurationService: a service's configuration asset. The class's ServiceConfigurationAttribute
// names the resource and the asset's class; the resource is read from the container's resources
// as a document of that class. Without the marker: none. A missing resource: none, with the error
// "Could not found <Name> asset"; one that does not read as the class: none, with an error that
// says why.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "engine/resources/JsonDocument.h"
#include "sdk/Development.h"
#include "sdk/PlainService.h"
#include "sdk/ServiceConfigurationAttribute.h"
#include "sdk/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <typeindex>

namespace bopper {
class Resources;
}

namespace Corvane::QuorumSDK::Core {

class ConfigurationService : public PlainService {
public:
    // Bigger assets are not read.
    static constexpr std::uintmax_t kMaxAssetBytes = 1 << 20;
    // Where assets are read; when null, the container's resources.
    const bopper::Resources* resources = nullptr;

    template <class TService, bopper::reflect::Reflected TConfig>
    std::optional<TConfig> GetConfiguration() const {
        const TypeInfo* service = TypeRegistry::Instance().Find<TService>();
        const auto* marker = service ? service->GetMarker<ServiceConfigurationAttribute>() : nullptr;
        if (!marker) return std::nullopt;
        if (marker->Type != std::type_index(typeid(TConfig))) {
            Fail(marker->Name, "it is configured by another class than the one asked for");
            return std::nullopt;
        }
        const std::optional<nlohmann::json> document = LoadAsset(marker->Name);
        if (!document) return std::nullopt;
        try {
            return bopper::reflect::FromJson<TConfig>(*document);
        } catch (const bopper::reflect::JsonError& e) {
            Fail(marker->Name, e.Message());
        } catch (const std::exception& e) {
            Fail(marker->Name, e.what());
        }
        return std::nullopt;
    }

private:
    // The resource's document; none, with an error, when it is missing or is not JSON.
    std::optional<nlohmann::json> LoadAsset(const std::string& name) const;
    static void Fail(const std::string& name, std::string_view why);
};

}  // namespace Corvane::QuorumSDK::Core
