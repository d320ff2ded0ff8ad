// IPrefabModuleLocalize: a prefab module's logic that redraws its own texts when the language changes.
#pragma once

namespace com::vellum {

class IPrefabModuleLocalize {
public:
    virtual ~IPrefabModuleLocalize() = default;
    virtual void OnLocalizeChange() = 0;
};

}  // namespace com::vellum
