// CharacterRig: a character's animation rig — the named states of its template, turned into the
// AnimatorController of the character's Animator when the object wakes. The first state is the
// rig's default. Frames come from the loaded art (ResolveFrames, called by the stage set-up):
// frame n of state S is the sprite "<S>_<n>" when S already starts with the rig's object name
// and "_" ("Hero_Idle_0"), and "<object name>_<S>_<n>" otherwise ("Puppet_Idle_0"). Without art
// the states carry no frames and the animator switches states without showing a sprite.
//
// Set on the template: `states`, in order. When it wakes it adds a SpriteRenderer and an
// Animator to its object if they are not there, and gives the animator its controller; list it
// before the CharController, which looks the animator up when it wakes.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/ClassInfo.h"
#include "engine/render/AnimatorController.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class Animator;
class AssetStore;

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
    const AnimatorController& controller() const { return *_controller; }
    Animator* animator() const { return _animator; }

    // Gives every state its frames from the sprites in `assets` (see above) and hands the animator
    // the new controller; before the object wakes it only remembers where to look. A store without
    // art leaves the states as they are; with art, a state without a first frame is an error naming
    // the sprite (once).
    void ResolveFrames(const AssetStore& assets);
    // The sprite name of frame `frame` of `state`.
    std::string FrameName(std::string_view state, int frame) const;

    // For ComponentFactory (see RegisterCharacterComponents).
    static void RegisterType();

protected:
    void Awake() override;

private:
    void BuildController();
    std::string FramePrefix(std::string_view state) const;

    std::unique_ptr<AnimatorController> _controller = std::make_unique<AnimatorController>();
    Animator* _animator = nullptr;
    const AssetStore* _frames = nullptr;
    bool _awake = false;
};

}  // namespace bopper
