// Button: delivering a click.
#include "engine/ui/Button.h"

#include "engine/ui/GuardedInvoke.h"

namespace bopper {

bool Button::Click() {
    if (!IsClickable()) return false;
    ui_detail::GuardedInvoke(onClick, "[Button] | onClick", *this);
    return true;
}

}  // namespace bopper
