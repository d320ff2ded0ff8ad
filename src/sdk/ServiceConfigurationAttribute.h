// ServiceConfigurationAttribute: marks a service class with its configuration asset: the resource
// it is read from and the asset's class (ConfigurationService reads it).
#pragma once

#include "sdk/TypeRegistry.h"

#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

namespace Corvane::QuorumSDK::Core {

class ServiceConfigurationAttribute : public Marker {
public:
    ServiceConfigurationAttribute(std::string name, std::type_index type) : Name(std::move(name)), Type(type) {}

    template <class TConfig>
    static std::shared_ptr<const Marker> Make(std::string name) {
        return std::make_shared<ServiceConfigurationAttribute>(std::move(name), std::type_index(typeid(TConfig)));
    }

    std::string Name;
    std::type_index Type;
};

}  // namespace Corvane::QuorumSDK::Core
