// Choosing one side's character in creative mode.
#include "menus/CreativeSelectionPlayer.h"

#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "stage/CharacterData.h"

#include <cctype>

namespace bopper {

// Offers the entries of the character catalogue as a pageable list, showing the avatar and name of
// the current one. The base class calls Load first, then Show with a valid index or -1, which
// blanks both. The play button reads the same entry through curCharacterModel.
bool CreativeSelectionPlayer::Load() {
    CharacterData* data = resources && store ? CharacterData::Load(*resources, *store) : nullptr;
    if (!data || !data->IsLoaded()) {
        Log::Error("[CreativeSelectionPlayer] | Can't load resources path: " +
                   std::string(CharacterData::kResourcePath));
        return false;
    }
    _characterData = data;
    return true;
}

std::size_t CreativeSelectionPlayer::Count() const {
    return _characterData ? _characterData->characterModels().size() : 0;
}

// HasEntry has to come first: the index rests at 0 even when the list is empty or was not loaded.
const CharacterModel* CreativeSelectionPlayer::curCharacterModel() const {
    if (!HasEntry()) return nullptr;
    return &_characterData->characterModels()[static_cast<std::size_t>(curIndex())];
}

void CreativeSelectionPlayer::Show(int index) {
    const CharacterModel* model =
        index >= 0 && _characterData ? &_characterData->characterModels()[static_cast<std::size_t>(index)] : nullptr;
    if (_avatar) {
        _avatar->sprite =
            model && store && !model->avatar().empty() ? SpriteAtlas::Find(*store, model->avatar()) : nullptr;
        // An image without a sprite is switched off, and comes back with the next character whose
        // picture is found.
        _avatar->SetEnabled(_avatar->sprite != nullptr);
    }
    if (_name) _name->text = model ? DisplayName(*model) : std::string();
}

std::string CreativeSelectionPlayer::DisplayName(const CharacterModel& model) {
    std::string name;
    const std::string& source = model.prefabName();
    for (std::size_t i = 0; i < source.size(); ++i) {
        const auto c = static_cast<unsigned char>(source[i]);
        // Only a capital after a non-capital gets a space: in "ParentsPair" the second P follows
        // an s, while "DJBob" stays whole.
        if (i > 0 && std::isupper(c) && !std::isupper(static_cast<unsigned char>(source[i - 1]))) name += ' ';
        name += static_cast<char>(c);
    }
    return name;
}

}  // namespace bopper
