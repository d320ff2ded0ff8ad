// ServiceInstance: the class name of what it holds.
#include "sdk/ServiceInstance.h"

#include "sdk/Utils.h"

#include <typeinfo>

namespace Corvane::QuorumSDK::Core {

std::string ServiceInstance::ClassName() const {
    if (_component) return _token.IsAlive() ? _component->TypeName() : std::string("(destroyed)");
    return Utils::ShortTypeName(Utils::FullTypeName(typeid(*_plain)));
}

}  // namespace Corvane::QuorumSDK::Core
