// TypeRegistry: the SDK layer's list of registered types, each with the module it belongs to and
// its markers (the objects that mark a type for the service container, with their properties).
// Types are listed in registration order; modules in the order their first type was registered.
// Registration is explicit (each module registers its types once before the container starts);
// registering a type again keeps its first entry. A type the service container can make (a
// component, or a plain service with a parameterless constructor) gets its factory when it is
// registered. Main thread only.
#pragma once

#include "engine/core/SceneObject.h"
#include "sdk/PlainService.h"
#include "sdk/ServiceInstance.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Corvane::QuorumSDK::Core {

// The base of every marker. A derived marker counts as its bases when types are searched.
class Marker {
public:
    virtual ~Marker() = default;
};

// How the service container makes a type and recognises it; a member is null where it does not apply.
struct ServiceFactory {
    // Adds one to the object (component types that can be made without arguments).
    bopper::Component* (*addComponent)(bopper::SceneObject& object) = nullptr;
    // A new one (plain services that can be made without arguments).
    std::unique_ptr<PlainService> (*create)() = nullptr;
    // Whether a registered service is one (types with virtual functions).
    bool (*isInstance)(const ServiceInstance& service) = nullptr;

    template <class T>
    static ServiceFactory Of() {
        ServiceFactory f;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            if constexpr (std::is_base_of_v<bopper::Component, T>)
                f.addComponent = [](bopper::SceneObject& object) -> bopper::Component* { return &object.AddComponent<T>(); };
            else if constexpr (std::is_base_of_v<PlainService, T>)
                f.create = []() -> std::unique_ptr<PlainService> { return std::make_unique<T>(); };
        }
        if constexpr (std::is_polymorphic_v<T>)
            f.isInstance = [](const ServiceInstance& service) { return service.As<T>() != nullptr; };
        return f;
    }
};

struct TypeInfo {
    std::string fullName;  // "Corvane::QuorumSDK::Core::Development"
    std::string module;    // "Corvane.QuorumSDK.Core", "bopper_game"
    std::type_index type;
    // Its base's entry: markers of the base count for this type too.
    const TypeInfo* base = nullptr;
    std::vector<std::shared_ptr<const Marker>> markers;
    ServiceFactory factory;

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
        return Add(std::type_index(typeid(T)), std::move(module), std::move(fullName), std::move(markers), base,
                   ServiceFactory::Of<T>());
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
                        std::vector<std::shared_ptr<const Marker>> markers, const TypeInfo* base, ServiceFactory factory);

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::vector<std::string> _modules;
};

}  // namespace Corvane::QuorumSDK::Core
