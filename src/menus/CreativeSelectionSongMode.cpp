// Choosing the difficulty in creative mode.
#include "menus/CreativeSelectionSongMode.h"

#include "engine/ui/Text.h"

#include <string>

namespace bopper {

void CreativeSelectionSongMode::Show(int index) {
    if (_text)
        _text->text = index >= 0 ? std::string(SongSelectionModeLabel(_allMode[static_cast<std::size_t>(index)])) : "";
}

}  // namespace bopper
