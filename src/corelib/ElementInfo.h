// ElementInfo: one named element slot of a prefab module: an id and the objects or components the
// logic reaches under that id. Entries hold liveness tokens, so an element destroyed elsewhere
// reads as missing instead of dangling.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/events/Lifetime.h"

#include <string>
#include <vector>

namespace com::vellum {

class ElementInfo {
public:
    // One element: a scene object, or one component of it.
    class Entry {
    public:
        Entry() = default;
        explicit Entry(bopper::SceneObject* object);
        explicit Entry(bopper::Component* component);

        // Nothing while it was never set or is destroyed (or about to be).
        bopper::SceneObject* Object() const;
        bopper::Component* Component() const;
        bool IsMissing() const { return Object() == nullptr; }
        // The type of the element for log lines: the component's class, or "SceneObject".
        std::string TypeName() const;
        bool SameAs(const Entry& other) const { return _object == other._object && _component == other._component; }

    private:
        bopper::SceneObject* _object = nullptr;
        bopper::Component* _component = nullptr;
        bopper::LivenessToken _alive;
    };

    std::string id;
    std::vector<Entry> component;
    // The authoring side's type name of the slot's elements (a registered component name, or
    // empty for whole objects).
    std::string componentType;

    // Drops missing and repeated elements, keeping the first of each, in order.
    void CleanUp();
};

}  // namespace com::vellum
