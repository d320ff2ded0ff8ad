// FreePlaySongModel: one entry of the free-play catalogue — its id, title, character icon and
// the score the list shows.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <cstdint>
#include <string>

namespace bopper {

class FreePlaySongModel {
public:
    FreePlaySongModel() = default;
    FreePlaySongModel(std::string id, std::string title, std::string charIcon)
        : _id(std::move(id)), _title(std::move(title)), _charIcon(std::move(charIcon)) {}

    const std::string& id() const { return _id; }
    const std::string& title() const { return _title; }
    // The name of the icon sprite.
    const std::string& charIcon() const { return _charIcon; }
    std::int32_t savedScore() const { return _savedScore; }
    void SetSavedScore(std::int32_t score) { _savedScore = score; }

    static const reflect::ClassInfo<FreePlaySongModel>& Reflection();

private:
    std::string _id;
    std::string _title;
    std::string _charIcon;
    std::int32_t _savedScore = 0;
};

}  // namespace bopper
