// VClass: the mirrored fields of a data class T — those whose type has a mirroring
// asset kind — found once from T's field table, in declaration order.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "variables/VUtils.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ember::va2 {

template <class T>
class VClass {
public:
    using Field = bopper::reflect::FieldInfo<T>;

    // Instance fields, public and not, hierarchy flattened (kept for parity with stored data).
    static constexpr int FLAG = 116;

    std::unique_ptr<std::unordered_map<std::string, const Field*>> fieldMap;
    std::vector<std::string> fieldIds;

    void Scan() {
        fieldMap = std::make_unique<std::unordered_map<std::string, const Field*>>();
        fieldIds.clear();
        _ordered.clear();
        for (const Field& f : T::Reflection().Fields()) {
            if (!VUtils::TypeAssetTMap().contains(f.valueType)) continue;
            fieldMap->emplace(f.name, &f);
            fieldIds.push_back(f.name);
            _ordered.push_back(&f);
        }
    }

    // Writes `fieldValue` into field `id` of `classValue`; an unknown id is ignored.
    void SetFieldValue(const std::string& id, T& classValue, const bopper::reflect::RawValue& fieldValue) {
        if (!fieldMap) Scan();
        if (auto it = fieldMap->find(id); it != fieldMap->end()) it->second->set(classValue, fieldValue);
    }

    bopper::reflect::RawValue GetFieldValue(const std::string& id, const T& classValue) {
        if (!fieldMap) Scan();
        auto it = fieldMap->find(id);
        return it == fieldMap->end() ? bopper::reflect::RawValue() : it->second->get(classValue);
    }

    // The mirrored fields in discovery order.
    const std::vector<const Field*>& Ordered() {
        if (!fieldMap) Scan();
        return _ordered;
    }

private:
    std::vector<const Field*> _ordered;
};

}  // namespace ember::va2
