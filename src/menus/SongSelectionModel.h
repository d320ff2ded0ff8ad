// SongSelectionModel: one song of the built-in catalogue as the menus show it — its id (the
// chart name stem, the unlock key and the score-key stem), the title and week label on its card,
// the opponent icon, whether it is playable without unlocking, and its three colours.
#pragma once

#include "engine/core/Color.h"
#include "engine/reflect/ClassInfo.h"

#include <string>

namespace bopper {

class SongSelectionModel {
public:
    SongSelectionModel() = default;
    SongSelectionModel(std::string id, std::string title, std::string week, std::string charIcon, bool unlocked)
        : _id(std::move(id)), _title(std::move(title)), _week(std::move(week)), _charIcon(std::move(charIcon)),
          _isUnlocked(unlocked) {}

    const std::string& id() const { return _id; }
    const std::string& title() const { return _title; }
    const std::string& week() const { return _week; }
    // The name of the icon sprite ("Icon/Crooner/Fun").
    const std::string& charIcon() const { return _charIcon; }
    bool isUnlocked() const { return _isUnlocked; }
    Color backgroundColor() const { return _backgroundColor; }
    Color backgroundColorLayer2() const { return _backgroundColorLayer2; }
    // The card's tint; its alpha is not used.
    Color songCardColor() const { return _songCardColor; }

    // The remote configuration retitles and unlocks songs.
    void SetTitle(std::string title) { _title = std::move(title); }
    void SetUnlock(bool unlocked) { _isUnlocked = unlocked; }

    static const reflect::ClassInfo<SongSelectionModel>& Reflection();

private:
    std::string _id;
    std::string _title;
    std::string _week;
    std::string _charIcon;
    bool _isUnlocked = false;
    Color _backgroundColor = Color::White();
    Color _backgroundColorLayer2 = Color::White();
    Color _songCardColor = Color::White();
};

}  // namespace bopper
