// Building a character's animator from the states of its template.
#include "stage/CharacterRig.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace bopper {

const reflect::ClassInfo<CharacterRigState>& CharacterRigState::Reflection() {
    static const reflect::ClassInfo<CharacterRigState> info{
        reflect::Field("name", &CharacterRigState::name),
        reflect::Field("frameRate", &CharacterRigState::frameRate),
        reflect::Field("loop", &CharacterRigState::loop),
    };
    return info;
}

void CharacterRig::Awake() {
    SceneObject& object = GetSceneObject();
    _controller.SetName(object.Name() + ".Animator");
    // The controller refuses (with a warning) an empty or repeated name or a bad frame rate.
    for (const CharacterRigState& state : states) _controller.AddState(state.name, {}, state.frameRate, state.loop);
    if (!object.GetComponent<SpriteRenderer>()) object.AddComponent<SpriteRenderer>();
    _animator = object.GetComponent<Animator>();
    if (!_animator) _animator = &object.AddComponent<Animator>();
    _animator->SetController(&_controller);
}

void CharacterRig::RegisterType() {
    reflect::ComponentFactory::Register<CharacterRig>("CharacterRig", {reflect::Field("states", &CharacterRig::states)});
}

}  // namespace bopper
