// CharacterRig: a character's animation rig — the named states of its template, turned into the
// AnimatorController of the character's Animator when the object wakes. The first state is the
// rig's default. States carry no frames yet: a rig with drawings adds them; until then the
// animator switches states (and reports the current one) without showing a sprite.
//
// Set on the template: `states`, in order. When it wakes it adds a SpriteRenderer and an
// Animator to its object if they are not there, and gives the animator its controller; list it
// before the CharController, which looks the animator up when it wakes.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/render/AnimatorController.h"

#include <string>
#include <vector>

namespace bopper {

class Animator;

struct CharacterRigState {
    std::string name;
    float frameRate = 24.0f;
    bool loop = false;

    static const reflect::ClassInfo<CharacterRigState>& Reflection();
};

class CharacterRig : public Component {
public:
    std::vector<CharacterRigState> states;

    // The rig's states as the animator plays them; empty before the object wakes.
    const AnimatorController& controller() const { return _controller; }
    Animator* animator() const { return _animator; }

    // For ComponentFactory (see RegisterCharacterComponents).
    static void RegisterType();

protected:
    void Awake() override;

private:
    AnimatorController _controller;
    Animator* _animator = nullptr;
};

}  // namespace bopper
