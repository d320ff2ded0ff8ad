// InjectServiceAttribute: marks a class the service container makes one of when it starts, with
// the properties that decide whether and when: its order (ascending), the platform it is for, an
// on/off flag, the package whose switch it obeys and the name of its scene object.
#pragma once

#include "sdk/TypeRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corvane::QuorumSDK::Core {

struct InjectServiceProperties {
    std::int32_t Order = 0;
    // Carried only: whether a service is a component is told by its class.
    bool IsMonobehavior = false;
    // The platform code (bopper::RuntimePlatform) the service is for; −1 for any platform.
    std::int32_t TargetPlatform = -1;
    // Carried only.
    bool SingleOnTop = false;
    bool Enable = true;
    // The key looked up in the package switches; empty: always on.
    std::string Package = {};
    // The name of a component service's scene object; empty: the class name.
    std::string SceneObjectName = {};
};

class InjectServiceAttribute : public Marker {
public:
    explicit InjectServiceAttribute(InjectServiceProperties properties = {})
        : Order(properties.Order),
          IsMonobehavior(properties.IsMonobehavior),
          TargetPlatform(properties.TargetPlatform),
          SingleOnTop(properties.SingleOnTop),
          Enable(properties.Enable),
          Package(std::move(properties.Package)),
          SceneObjectName(std::move(properties.SceneObjectName)) {}

    // A marker to register a type with: `Inject({.Order = -10000})`.
    static std::shared_ptr<const Marker> Make(InjectServiceProperties properties = {}) {
        return std::make_shared<InjectServiceAttribute>(std::move(properties));
    }

    std::int32_t Order;
    bool IsMonobehavior;
    std::int32_t TargetPlatform;
    bool SingleOnTop;
    bool Enable;
    std::string Package = {};
    std::string SceneObjectName = {};
};

}  // namespace Corvane::QuorumSDK::Core
