// Element slot entries and their clean-up.
#include "corelib/ElementInfo.h"

namespace com::vellum {

// Entries keep raw pointers beside a liveness token taken at construction. Object() consults that
// token before it touches the pointers, and Component(), TypeName() and CleanUp() all go through
// it.
ElementInfo::Entry::Entry(bopper::SceneObject* object)
    : _object(object), _alive(object ? object->Token() : bopper::LivenessToken()) {}

ElementInfo::Entry::Entry(bopper::Component* component)
    : _object(component ? &component->GetSceneObject() : nullptr),
      _component(component),
      _alive(component ? component->Token() : bopper::LivenessToken()) {}

bopper::SceneObject* ElementInfo::Entry::Object() const {
    // The token is tested before _object is dereferenced, because the pointer may dangle by then.
    // A component entry carries the component's own token.
    if (!_object || !_alive.IsAlive() || _object->IsDestroyRequested()) return nullptr;
    if (_component && _component->IsDestroyRequested()) return nullptr;
    return _object;
}

bopper::Component* ElementInfo::Entry::Component() const { return Object() ? _component : nullptr; }

std::string ElementInfo::Entry::TypeName() const {
    if (bopper::Component* c = Component()) return c->TypeName();
    return "SceneObject";
}

void ElementInfo::CleanUp() {
    std::vector<Entry> kept;
    kept.reserve(component.size());
    for (const Entry& e : component) {
        if (e.IsMissing()) continue;
        bool repeated = false;
        // SameAs compares bare addresses, so missing entries are skipped first: A, missing, B, A
        // becomes A, B.
        for (const Entry& k : kept) repeated = repeated || k.SameAs(e);
        if (!repeated) kept.push_back(e);
    }
    component = std::move(kept);
}

}  // namespace com::vellum
