// CharController: sits on every character object. It knows the character's type, the list of
// animation states that type has (the first is its default state), and plays a state by name on
// the Animator of the same object, falling back to the default state for a name the type lacks.
//
// Set on the character's template (see assets/Character/*.json): `type`, `currentAnim` (a
// non-empty value is the initial state), `_defaultPos` (where the stage set-up places it), and
// the names of its two health-bar icons `_iconFun` and `_iconSad` (sprites in the asset store;
// the stage set-up resolves them with ResolveIcons). `animator` is found on the object when the
// component wakes, and again whenever it is found missing.
// On start (before its first frame) it plays `currentAnim` if that is non-empty.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "stage/CharacterType.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class AssetStore;

class CharController : public Component {
public:
    using CharacterType = bopper::CharacterType;

    // The last state played successfully.
    std::string currentAnim;
    CharacterType type = CharacterType::Hero;
    Animator* animator = nullptr;

    // Every type's states in order; the first entry is the type's default state. Built once.
    static const std::map<CharacterType, std::vector<std::string>>& CharacterAnimMap();

    // The states of this character's type; empty for a type without a list.
    const std::vector<std::string>& AvailableAnims() const;
    const Vector3& defaultPos() const { return _defaultPos; }
    // The icons' sprites once resolved; none while the sprites are not loaded.
    const Sprite* iconFun() const { return _iconFunSprite; }
    const Sprite* iconSad() const { return _iconSadSprite; }
    const std::string& iconFunName() const { return _iconFun; }
    const std::string& iconSadName() const { return _iconSad; }

    // Plays the named state; true only when that state was played. A name the type lacks (or
    // an empty one) plays the type's default state instead, with a warning, and leaves
    // `currentAnim` as it was.
    bool PlayAnim(std::string_view animName);

    // Looks the icon sprites up by name in `assets`; a sprite not loaded leaves its icon empty.
    void ResolveIcons(const AssetStore& assets);

    // For ComponentFactory (see RegisterCharacterComponents).
    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;

private:
    Vector3 _defaultPos{0.0f, 0.0f, 0.0f};
    std::string _iconFun;
    std::string _iconSad;
    const Sprite* _iconFunSprite = nullptr;
    const Sprite* _iconSadSprite = nullptr;
};

}  // namespace bopper
