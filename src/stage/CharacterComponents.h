// The character components that templates may create, registered with the ComponentFactory:
// "CharController" and "CharacterRig". Scene code calls this before it instantiates a character
// or stage template; calling it again is harmless.
#pragma once

namespace bopper {

void RegisterCharacterComponents();

}  // namespace bopper
