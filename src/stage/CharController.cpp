// Playing a character's named states, with the fallback to the type's default state.
#include "stage/CharController.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/reflect/ComponentFactory.h"

#include <algorithm>

namespace bopper {
namespace {

// Idle and the four sing states, idle first. An empty prefix gives the bare names that three
// opponents share.
std::vector<std::string> SingStates(std::string_view prefix) {
    const std::string p = prefix.empty() ? std::string() : std::string(prefix) + "_";
    return {p + "Idle", p + "SingLeft", p + "SingDown", p + "SingUp", p + "SingRight"};
}

std::map<CharacterType, std::vector<std::string>> BuildAnimMap() {
    using T = CharacterType;
    std::map<T, std::vector<std::string>> map;
    map[T::Hero] = {"Hero_Idle",         "Hero_Death",  "Hero_ComboHit",   "Hero_SingLeft",
                    "Hero_SingLeftMiss", "Hero_SingDown", "Hero_SingDownMiss", "Hero_SingUp",
                    "Hero_SingUpMiss",   "Hero_SingRight", "Hero_SingRightMiss"};
    for (T t : {T::Companion, T::Crooner, T::Phantom, T::ParentsPair, T::Racer, T::Diva, T::Rocker, T::Robot,
                T::Knight, T::Pirate, T::Ninja, T::Dragon, T::Captain})
        map[t] = SingStates(CharacterTypeName(t));
    // The rocker has one gesture more.
    map[T::Rocker].push_back("Rocker_Shake");
    // The witch rests in her down pose: it is her default.
    map[T::Witch] = {"Witch_SingDown", "Witch_Idle", "Witch_SingLeft", "Witch_SingUp", "Witch_SingRight"};
    // The puppet and the twins are one rig drawn three times.
    for (T t : {T::Puppet, T::TwinBlue, T::TwinRed}) map[t] = SingStates("");
    return map;
}

const std::vector<std::string>& NoStates() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace

const std::map<CharacterType, std::vector<std::string>>& CharController::CharacterAnimMap() {
    static const std::map<CharacterType, std::vector<std::string>> map = BuildAnimMap();
    return map;
}

const std::vector<std::string>& CharController::AvailableAnims() const {
    const auto& map = CharacterAnimMap();
    auto it = map.find(type);
    return it == map.end() ? NoStates() : it->second;
}

void CharController::Awake() { animator = GetSceneObject().GetComponent<Animator>(); }

void CharController::Start() {
    if (!currentAnim.empty()) PlayAnim(currentAnim);
}

bool CharController::PlayAnim(std::string_view animName) {
    if (!IsAlive() || IsDestroyRequested()) return false;
    if (!animator) animator = GetSceneObject().GetComponent<Animator>();
    if (!animator) {
        Log::Warning("animator is null !!");
        return false;
    }
    const auto& map = CharacterAnimMap();
    auto it = map.find(type);
    if (it == map.end() || it->second.empty()) {
        const std::string name = CharacterTypeName(type);
        Log::Warning("CharacterAnimMap <" + name + "> does not included type <" + name + ">");
        return false;
    }
    const std::vector<std::string>& states = it->second;
    if (!animName.empty() && std::find(states.begin(), states.end(), animName) != states.end()) {
        if (animator->Play(animName)) {
            currentAnim.assign(animName);
            return true;
        }
        // The rig lacks a state its type lists (the animator has said so): show the type's
        // default pose rather than whatever the rig starts with.
        animator->Play(states.front());
        return false;
    }
    Log::Warning("CharacterType <" + CharacterTypeName(type) + "> does not included animation <" +
                 std::string(animName) + "> , play default anim instead");
    animator->Play(states.front());
    return false;
}

void CharController::ResolveIcons(const AssetStore& assets) {
    _iconFunSprite = _iconFun.empty() ? nullptr : assets.Find<Sprite>(_iconFun);
    _iconSadSprite = _iconSad.empty() ? nullptr : assets.Find<Sprite>(_iconSad);
}

void CharController::RegisterType() {
    reflect::ComponentFactory::Register<CharController>(
        "CharController", {reflect::Field("currentAnim", &CharController::currentAnim),
                           reflect::Field("type", &CharController::type),
                           reflect::Field("_defaultPos", &CharController::_defaultPos),
                           reflect::Field("_iconFun", &CharController::_iconFun),
                           reflect::Field("_iconSad", &CharController::_iconSad)});
}

}  // namespace bopper
