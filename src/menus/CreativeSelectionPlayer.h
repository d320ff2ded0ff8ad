// CreativeSelectionPlayer: the creative screen's choice of one side's character (one selector for
// the player's side, one for the opponent's) from the character catalogue "CharacterData": it
// shows the character's avatar picture and its name.
//
// Holds (set by the scene): the avatar image, the name label (may be absent), the asset roots and
// the store the catalogue and the pictures come from.
// Publishes: the error "[CreativeSelectionPlayer] | Can't load resources path: CharacterData" when
// the catalogue cannot be read.
#pragma once

#include "menus/CreativeSelection.h"
#include "stage/CharacterModel.h"

#include <string>

namespace bopper {

class AssetStore;
class CharacterData;
class Image;
class Resources;
class Text;

class CreativeSelectionPlayer : public CreativeSelection {
public:
    Image* _avatar = nullptr;
    Text* _name = nullptr;
    const Resources* resources = nullptr;
    AssetStore* store = nullptr;

    // The character shown; null when there is none to show.
    const CharacterModel* curCharacterModel() const;

    // The name shown for a character: its template's name with its words apart ("ParentsPair"
    // shows as "Parents Pair").
    static std::string DisplayName(const CharacterModel& model);

protected:
    bool Load() override;
    std::size_t Count() const override;
    void Show(int index) override;

private:
    const CharacterData* _characterData = nullptr;
};

}  // namespace bopper
