// UserDataBase: the field tables of the profile and its records, in stored order.
#include "framework/UserDataBase.h"

namespace GFramework::GameData {

using bopper::reflect::ClassInfo;
using bopper::reflect::Field;

// Pairs the members of the player's profile and of its smaller records with the keys they are
// stored under. Each Reflection function builds its table on the first call and returns the same
// one afterwards. The keys are separate strings, so renaming a member leaves the stored format
// alone, while changing a key parts it from records already saved.
const ClassInfo<SongInfoData>& SongInfoData::Reflection() {
    // Initialisation of a local static runs once even if several threads arrive together, and the
    // returned reference stays valid until statics are destroyed at exit.
    static const ClassInfo<SongInfoData> info{Field("id", &SongInfoData::id), Field("stars", &SongInfoData::stars)};
    return info;
}

const ClassInfo<OwnItem>& OwnItem::Reflection() {
    // Pointers to members name a place in the class, not in one object, so a single table serves
    // every OwnItem.
    static const ClassInfo<OwnItem> info{Field("itemType", &OwnItem::itemType), Field("itemId", &OwnItem::itemId)};
    return info;
}

const ClassInfo<Inventory>& Inventory::Reflection() {
    static const ClassInfo<Inventory> info{Field("items", &Inventory::items)};
    return info;
}

const ClassInfo<Equipment>& Equipment::Reflection() {
    static const ClassInfo<Equipment> info{Field("listEquipment", &Equipment::listEquipment)};
    return info;
}

const ClassInfo<UserSettingsData>& UserSettingsData::Reflection() {
    using S = UserSettingsData;
    // Several names here differ by one word; a key paired with the wrong member of the same type
    // would still compile, so check both halves of an entry when editing.
    static const ClassInfo<S> info{
        Field("SoundStatus", &S::SoundStatus),         Field("MusicStatus", &S::MusicStatus),
        Field("VibrationStatus", &S::VibrationStatus), Field("GraphicStatus", &S::GraphicStatus),
        Field("GraphicLevel", &S::GraphicLevel),       Field("GraphicLowLevel", &S::GraphicLowLevel),
        Field("GraphicHighLevel", &S::GraphicHighLevel)};
    return info;
}

const ClassInfo<UserLevelData>& UserLevelData::Reflection() {
    using L = UserLevelData;
    static const ClassInfo<L> info{Field("level", &L::level), Field("completedSongs", &L::completedSongs),
                                   Field("skippedSongs", &L::skippedSongs)};
    return info;
}

const ClassInfo<UserDataBase>& UserDataBase::Reflection() {
    using U = UserDataBase;
    // SettingsData begins with a capital, unlike its neighbours; keep that spelling, since saved
    // profiles carry the key in this form.
    static const ClassInfo<U> info{Field("dayUserPlayed", &U::dayUserPlayed),
                                   Field("isFinishTutorial", &U::isFinishTutorial),
                                   Field("diamond", &U::diamond),
                                   Field("playedSongs", &U::playedSongs),
                                   Field("boughtSongs", &U::boughtSongs),
                                   Field("favoriteSongs", &U::favoriteSongs),
                                   Field("inventory", &U::inventory),
                                   Field("equipment", &U::equipment),
                                   Field("SettingsData", &U::SettingsData),
                                   Field("progressionRewardPercent", &U::progressionRewardPercent),
                                   Field("progressionRewardUnlockType", &U::progressionRewardUnlockType),
                                   Field("progressionRewardRandomId", &U::progressionRewardRandomId),
                                   Field("userLevelData", &U::userLevelData)};
    return info;
}

}  // namespace GFramework::GameData
