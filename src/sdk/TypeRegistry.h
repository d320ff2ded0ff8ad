// TypeRegistry: the SDK layer's list of registered types, each with the module it belongs to and
// its markers (the objects that mark a type for the service container, with their properties).
// Types are listed in registration order; modules in the order their first type was registered.
// Registration is explicit (each module registers its types once before the container starts);
// registering a type again keeps its first entry. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Corvane::QuorumSDK::Core {

// The base of every marker. A derived marker counts as its bases when types are searched.
class Marker {
public:
    virtual ~Marker() = default;
};

struct TypeInfo {
    std::string fullName;  // "Corvane::QuorumSDK::Core::Development"
    std::string module;    // "Corvane.QuorumSDK.Core", "bopper_game"
    std::type_index type;
    // Its base's entry: markers of the base count for this type too.
    const TypeInfo* base = nullptr;
    std::vector<std::shared_ptr<const Marker>> markers;

    // The first marker that is an M, on this type or up its bases.
    template <class M>
    const M* GetMarker() const {
        for (const TypeInfo* t = this; t; t = t->base)
            for (const auto& m : t->markers)
                if (const auto* found = dynamic_cast<const M*>(m.get())) return found;
        return nullptr;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    template <class T>
    const TypeInfo& Register(std::string module, std::string fullName, std::vector<std::shared_ptr<const Marker>> markers = {},
                             const TypeInfo* base = nullptr) {
        return Add(std::type_index(typeid(T)), std::move(module), std::move(fullName), std::move(markers), base);
    }

    template <class T>
    const TypeInfo* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    const TypeInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& Types() const { return _types; }
    const std::vector<std::string>& Modules() const { return _modules; }
    // Forgets every type (tests).
    void Clear();

private:
    const TypeInfo& Add(std::type_index type, std::string module, std::string fullName,
                        std::vector<std::shared_ptr<const Marker>> markers, const TypeInfo* base);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::vector<std::string> _modules;
};

}  // namespace Corvane::QuorumSDK::Core
