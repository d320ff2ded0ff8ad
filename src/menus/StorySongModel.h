// StorySongModel: one story week of the built-in catalogue — its id (the session's title when
// it is played), the title shown, its songs in play order, the opponent picture and its colours.
#pragma once

#include "engine/core/Color.h"
#include "engine/reflect/ClassInfo.h"

#include <string>
#include <vector>

namespace bopper {

class StorySongModel {
public:
    const std::string& id() const { return _id; }
    const std::string& title() const { return _title; }
    // Song ids, in play order.
    const std::vector<std::string>& songList() const { return _songList; }
    // The name of the opponent's picture sprite.
    const std::string& charIcon() const { return _charIcon; }
    Color backgroundColor() const { return _backgroundColor; }
    Color backgroundColorLayer2() const { return _backgroundColorLayer2; }
    // Carried; the story screen does not use it.
    Color songCardColor() const { return _songCardColor; }

    // The remote configuration retitles weeks and gives their songs.
    void SetTitle(std::string title) { _title = std::move(title); }
    void SetSongList(std::vector<std::string> songs) { _songList = std::move(songs); }

    static const reflect::ClassInfo<StorySongModel>& Reflection();

private:
    std::string _id;
    std::string _title;
    std::vector<std::string> _songList;
    std::string _charIcon;
    Color _backgroundColor = Color::White();
    Color _backgroundColorLayer2 = Color::White();
    Color _songCardColor = Color::White();
};

}  // namespace bopper
