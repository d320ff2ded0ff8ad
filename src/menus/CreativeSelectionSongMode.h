// CreativeSelectionSongMode: the creative screen's choice of difficulty — easy, normal, hard,
// wrapping — starting at normal, shown upper-cased ("NORMAL").
//
// Holds (set by the scene): the label.
#pragma once

#include "menus/CreativeSelection.h"
#include "menus/SongSelectionMode.h"

#include <array>

namespace bopper {

class Text;

class CreativeSelectionSongMode : public CreativeSelection {
public:
    static constexpr std::array<SongSelectionMode, 3> _allMode{SongSelectionMode::easy, SongSelectionMode::normal,
                                                               SongSelectionMode::hard};
    Text* _text = nullptr;

    SongSelectionMode curSongSelectionMode() const { return _allMode[static_cast<std::size_t>(curIndex())]; }

protected:
    bool Load() override { return true; }
    std::size_t Count() const override { return _allMode.size(); }
    int StartIndex() const override { return 1; }
    void Show(int index) override;
};

}  // namespace bopper
