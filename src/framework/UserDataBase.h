// UserDataBase: the general user profile of the framework's user data service: currency, owned
// and equipped items, bought, favourite and played songs, settings, progression reward and level
// track. Stored as JSON by UserDataServiceBase; a game's own profile derives from it and lists
// these fields in its own table.
#pragma once

#include "engine/events/ListenerList.h"
#include "engine/reflect/ClassInfo.h"
#include "framework/StorageDataBase.h"

#include <optional>
#include <string>
#include <vector>

namespace GFramework::GameData {

struct SongInfoData {
    std::string id;
    int stars = 0;
    static const bopper::reflect::ClassInfo<SongInfoData>& Reflection();
};

struct OwnItem {
    int itemType = 0;
    std::string itemId;
    static const bopper::reflect::ClassInfo<OwnItem>& Reflection();
};

// Owned items; any number per type.
struct Inventory {
    std::vector<OwnItem> items;
    static const bopper::reflect::ClassInfo<Inventory>& Reflection();
};

// Equipped items; at most one per type.
struct Equipment {
    std::vector<OwnItem> listEquipment;
    static const bopper::reflect::ClassInfo<Equipment>& Reflection();
};

struct UserSettingsData {
    bool SoundStatus = true;
    bool MusicStatus = true;
    bool VibrationStatus = true;
    int GraphicStatus = 0;
    int GraphicLevel = -1;
    int GraphicLowLevel = 0;
    int GraphicHighLevel = 0;
    static const bopper::reflect::ClassInfo<UserSettingsData>& Reflection();
};

struct UserLevelData {
    int level = 1;
    std::vector<std::string> completedSongs;
    std::vector<std::string> skippedSongs;
    static const bopper::reflect::ClassInfo<UserLevelData>& Reflection();
};

class UserDataBase : public Utils::StorageDataBase {
public:
    // Called with "Diamonds" whenever Diamond is set, before the new value is stored.
    static inline bopper::ListenerList<void(const std::string&)> OnDataChanged;

    double dayUserPlayed = -1;
    bool isFinishTutorial = false;
    std::vector<SongInfoData> playedSongs;
    std::vector<std::string> boughtSongs;
    std::vector<std::string> favoriteSongs;
    std::optional<Inventory> inventory;
    std::optional<Equipment> equipment;
    UserSettingsData SettingsData;
    float progressionRewardPercent = 0;
    int progressionRewardUnlockType = -1;
    std::string progressionRewardRandomId;
    std::optional<UserLevelData> userLevelData;

    int Diamond() const { return diamond; }
    void SetDiamond(int value) {
        OnDataChanged.Invoke("Diamonds");
        diamond = value;
    }

    static const bopper::reflect::ClassInfo<UserDataBase>& Reflection();

private:
    int diamond = 0;
};

}  // namespace GFramework::GameData
