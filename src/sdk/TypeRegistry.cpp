// TypeRegistry: a list kept in registration order.
#include "sdk/TypeRegistry.h"

#include <algorithm>

namespace Corvane::QuorumSDK::Core {

// Keeps one process-wide list of types, created on first use and searched linearly. Add looks a
// type up before appending, so each type has a single entry.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (const auto& t : _types)
        if (t->type == type) return t.get();
    return nullptr;
}

const TypeInfo& TypeRegistry::Add(std::type_index type, std::string module, std::string fullName,
                                  std::vector<std::shared_ptr<const Marker>> markers, const TypeInfo* base,
                                  ServiceFactory factory) {
    if (const TypeInfo* known = Find(type)) return *known;
    // Has to run before the next statement, which moves the module name away.
    if (std::find(_modules.begin(), _modules.end(), module) == _modules.end()) _modules.push_back(module);
    // Each entry has its own allocation, so returned references and the base pointers between
    // entries survive growth of the vector, until Clear.
    _types.push_back(std::make_unique<TypeInfo>(TypeInfo{std::move(fullName), std::move(module), type, base, std::move(markers), factory}));
    return *_types.back();
}

void TypeRegistry::Clear() {
    _types.clear();
    _modules.clear();
}

}  // namespace Corvane::QuorumSDK::Core
