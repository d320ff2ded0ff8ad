// SerializableType: a logic class stored by name in a template. The names are those the classes
// are registered under with the ComponentFactory, which is the registry of logic classes: a
// template names its logic the way it names any of its components.
#pragma once

#include "engine/reflect/ComponentFactory.h"

#include <string>
#include <string_view>

namespace com::vellum {

class SerializableType {
public:
    // The stored name.
    std::string fullTypeName;
    // The registered type of that name, found on first use; nullptr while there is none.
    const bopper::reflect::ComponentType* cacheType = nullptr;

    SerializableType() = default;
    explicit SerializableType(std::string name) : fullTypeName(std::move(name)) {}

    // The type named by `fullTypeName`, looked up again while it is not found (its layer may
    // register it after the template was read).
    const bopper::reflect::ComponentType* Type();

    // The registered type of the trimmed name; nullptr for an empty or unknown name.
    static const bopper::reflect::ComponentType* GetTypeByName(std::string_view fullTypeName);
};

}  // namespace com::vellum
