// Registration of the character components.
#include "stage/CharacterComponents.h"

#include "stage/CharController.h"
#include "stage/CharacterRig.h"

namespace bopper {

void RegisterCharacterComponents() {
    CharacterRig::RegisterType();
    CharController::RegisterType();
}

}  // namespace bopper
