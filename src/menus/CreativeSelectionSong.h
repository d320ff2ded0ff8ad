// CreativeSelectionSong: the creative screen's choice of song from the song list of the
// GlobalDataManager, locked songs included, shown by its title. The session is played under the
// song's id (the title shown may be a remote retitle).
//
// Holds (set by the scene): the title label.
#pragma once

#include "menus/CreativeSelection.h"

#include <string>
#include <vector>

namespace bopper {

class SongSelectionModel;
class Text;

class CreativeSelectionSong : public CreativeSelection {
public:
    Text* _text = nullptr;

    // The song shown; null when there is none.
    const SongSelectionModel* curSong() const;
    // Its title, and its id; empty when there is none.
    std::string curSongTitle() const;
    std::string curSongId() const;

protected:
    bool Load() override;
    std::size_t Count() const override;
    void Show(int index) override;

private:
    const std::vector<SongSelectionModel>* _songs = nullptr;
};

}  // namespace bopper
