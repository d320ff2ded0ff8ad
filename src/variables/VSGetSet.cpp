// VSGetSet_GO: the scene object's active flag, by its stored property name.
#include "variables/VSGetSet.h"

#include "engine/log/Log.h"

namespace ember::vs2 {

VSGetSet_GO::VSGetSet_GO(bopper::SceneObject& target, std::string_view property)
    : _target(&target), _alive(target.Token()), _kind(Kind::Unknown) {
    if (property == "m_IsActive") {
        _kind = Kind::IsActive;
    } else if (property == "m_Bits") {
        // Recognised only so that it raises no warning; reads then give false, as for an unknown
        // name.
        _kind = Kind::Bits;
    } else {
        bopper::Log::Warning("[VisualState] | VSGetSet_GO | '" + target.Name() + "': unknown object property '" +
                             std::string(property) + "'; it is not written");
    }
}

// The kind and the token are tested before `_target` is touched, because the raw pointer dangles
// once the object is destroyed; a dead object reads as false.
bool VSGetSet_GO::GetValue() const {
    return _kind == Kind::IsActive && _alive.IsAlive() && _target->IsActiveSelf();
}

void VSGetSet_GO::SetValue(const bool& value) {
    if (_kind == Kind::IsActive && _alive.IsAlive()) _target->SetActive(value);
}

}  // namespace ember::vs2
