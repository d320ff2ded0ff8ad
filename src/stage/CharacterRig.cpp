// Building a character's animator from the states of its template.
#include "stage/CharacterRig.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteAtlas.h"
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

// Works whether ResolveFrames ran before or not: with a store already known the states get their
// pictures here, otherwise they start without frames and ResolveFrames rebuilds them later.
void CharacterRig::Awake() {
    SceneObject& object = GetSceneObject();
    BuildController();
    if (!object.GetComponent<SpriteRenderer>()) object.AddComponent<SpriteRenderer>();
    _animator = object.GetComponent<Animator>();
    if (!_animator) _animator = &object.AddComponent<Animator>();
    _animator->SetController(_controller.get());
    _awake = true;
}

// Replacing _controller drops the previous one, to which the animator may still point, so each
// caller passes the new one to SetController straight afterwards.
void CharacterRig::BuildController() {
    auto controller = std::make_unique<AnimatorController>(GetSceneObject().Name() + ".Animator");
    const bool withArt = _frames && SpriteAtlas::HasArt(*_frames);
    // The controller refuses (with a warning) an empty or repeated name or a bad frame rate.
    for (const CharacterRigState& state : states) {
        std::vector<const Sprite*> frames;
        // A state without art is still added, with an empty frame list.
        if (withArt && !state.name.empty()) frames = SpriteAtlas::Frames(*_frames, FramePrefix(state.name));
        controller->AddState(state.name, std::move(frames), state.frameRate, state.loop);
    }
    _controller = std::move(controller);
}

// On an object named "Hero", "Hero_Idle" stays as it is and "Idle" becomes "Hero_Idle". The strict
// size comparison must come first, as it keeps the index of the underscore inside the view.
std::string CharacterRig::FramePrefix(std::string_view state) const {
    const std::string& owner = GetSceneObject().Name();
    const bool qualified =
        state.size() > owner.size() && state.substr(0, owner.size()) == owner && state[owner.size()] == '_';
    return qualified ? std::string(state) : owner + "_" + std::string(state);
}

std::string CharacterRig::FrameName(std::string_view state, int frame) const {
    return FramePrefix(state) + "_" + std::to_string(frame);
}

void CharacterRig::ResolveFrames(const AssetStore& assets) {
    // Only the address is kept, so the store must outlive any later build.
    _frames = &assets;
    // Before Awake, remembering the store is enough. A store without art leaves the current
    // controller in place.
    if (!_awake || !SpriteAtlas::HasArt(assets)) return;
    BuildController();
    if (_animator) _animator->SetController(_controller.get());
}

void CharacterRig::RegisterType() {
    // Character and stage templates show their pictures through sprite renderers.
    SpriteAtlas::RegisterSpriteRendererType();
    reflect::ComponentFactory::Register<CharacterRig>("CharacterRig", {reflect::Field("states", &CharacterRig::states)});
}

}  // namespace bopper
