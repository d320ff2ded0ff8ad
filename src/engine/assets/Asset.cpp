// How assets name themselves in messages.
#include "engine/assets/Asset.h"

namespace bopper {

std::string Asset::ToString() const {
    std::string text = _name;
    text += " (";
    text += TypeName();
    text += ")";
    return text;
}

}  // namespace bopper
