// IPrefabModuleDataLogic: a prefab module's logic that shows one data record of type T.
#pragma once

namespace com::vellum {

template <class T>
class IPrefabModuleDataLogic {
public:
    virtual ~IPrefabModuleDataLogic() = default;
    virtual T GetData() = 0;
    virtual void SetData(const T& data) = 0;
};

}  // namespace com::vellum
