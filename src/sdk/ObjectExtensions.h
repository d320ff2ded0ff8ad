// ObjectExtensions: a reflected record to a dictionary of its fields (name → boxed value, in
// declaration order) and back. Lists and nested records have no boxed form and read as empty.
#pragma once

#include "engine/log/Log.h"
#include "engine/reflect/ClassInfo.h"

#include <string>
#include <utility>
#include <vector>

namespace Corvane::QuorumSDK::Core {

using Dictionary = std::vector<std::pair<std::string, bopper::reflect::RawValue>>;

class ObjectExtensions {
public:
    // A default T with each entry's value set into the field of that name. A key the record does
    // not have, or a value of the wrong type, is skipped with a warning.
    template <bopper::reflect::Reflected T>
    static T ToObject(const Dictionary& dictionary) {
        T out{};
        for (const auto& [key, value] : dictionary) {
            const auto* field = T::Reflection().Find(key);
            if (!field) {
                bopper::Log::Warning("[ObjectExtensions] | ToObject | no field '" + key + "' in " + bopper::reflect::TypeNameOf<T>());
                continue;
            }
            try {
                field->set(out, value);
            } catch (const std::exception& e) {
                bopper::Log::Warning("[ObjectExtensions] | ToObject | field '" + key + "': " + e.what());
            }
        }
        return out;
    }

    // Every field of the record (our field tables hold the instance fields a record shows, so
    // there is nothing to select further).
    template <bopper::reflect::Reflected T>
    static Dictionary AsDictionary(const T& source) {
        Dictionary out;
        for (const auto& field : T::Reflection().Fields()) out.emplace_back(field.name, field.get(source));
        return out;
    }
};

}  // namespace Corvane::QuorumSDK::Core
