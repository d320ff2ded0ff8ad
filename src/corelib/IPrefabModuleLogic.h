// IPrefabModuleLogic: what a prefab module's logic class implements, so that the module can hand it
// itself and its start data, and the logic can report changes of its data to whoever made it.
#pragma once

#include <any>
#include <functional>

namespace com::vellum {

class PrefabModule;

class IPrefabModuleLogic {
public:
    virtual ~IPrefabModuleLogic() = default;
    // The module that drives this logic, and the caller's start data (empty when none).
    virtual void Init(PrefabModule* module, const std::any& initData) = 0;
    virtual void SetDataChangeCallback(std::function<void(const std::any&)> callback) = 0;
};

}  // namespace com::vellum
