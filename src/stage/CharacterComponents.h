// The character components that templates may create, registered with the ComponentFactory:
// "CharController" and "CharacterRig", and "SpriteRenderer" for the pictures of character and
// stage templates. Scene code calls this before it instantiates a character
// or stage template; calling it again is harmless.
#pragma once

namespace bopper {

void RegisterCharacterComponents();

}  // namespace bopper
