// UserDataServiceBase<TService, TData>: the framework's user data service. It loads the profile
// (TData, derived from UserDataBase) once from the settings store under "USER_DATA_PREF", marks it
// dirty on every change and saves it at most every `saveInterval` seconds while no match is being
// played, and when the application goes to the background. A save asked for while a match is
// being played is kept and written as soon as the match ends. Publishes OnUserDataChanged,
// OnDiamondChanged(total), OnEquipmentChanged and OnLevelChanged(level).
//
// A game's service says when a match is being played by overriding GamePlayIsPlaying (for
// instance: its match state is between Start and SongEnd or Die); the service notices the end of
// a match in its per-frame step.
#pragma once

#include "engine/time/Time.h"
#include "engine/events/ListenerList.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "framework/SingletonMono.h"
#include "framework/UserDataBase.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GFramework::GameData {

template <class TService, class TData>
class UserDataServiceBase : public Utils::SingletonMono<TService> {
    static_assert(std::is_base_of_v<UserDataBase, TData>, "the profile derives from UserDataBase");

public:
    static constexpr const char* USER_DATA_PREF = "USER_DATA_PREF";

    struct SessionData {
        int songStart = 0;
        int songUniqueStart = 0;
    };

    bopper::ListenerList<void()> OnUserDataChanged;
    bopper::ListenerList<void(int)> OnDiamondChanged;
    bopper::ListenerList<void()> OnEquipmentChanged;
    bopper::ListenerList<void(int)> OnLevelChanged;

    int currentQuality = 0;
    float timer = 0;
    float saveInterval = 5;
    float timeShowFullAds = 0;
    SessionData sessionData;

    // ---- lifetime ----

    // Loads the profile (a new one when none is stored or the stored one is damaged) and marks the
    // service initialised at the end of the frame.
    virtual bopper::Routine Init() {
        LoadOrCreate();
        co_await bopper::EndOfFrame{};
        _isInited = true;
    }
    virtual void CreateNewUserData() {
        userData = std::make_unique<TData>();
        SetDefaultItemForMC();
        isNewUser = true;
    }
    // Writes the profile when it has unsaved changes; while a match is being played the save
    // waits for the match's end.
    void Save() {
        if (!isDirty || !userData) return;
        if (GamePlayIsPlaying()) {
            _saveAfterMatch = true;
            return;
        }
        std::size_t bytes = Utils::StorageDataBase::Save(USER_DATA_PREF, *userData);
        if (bytes == 0) return;  // no store: the changes stay marked for a later save
        isDirty = false;
        _saveAfterMatch = false;
        // The profile is the player's own data: its size goes to the log, not its contents.
        bopper::Log::Info("-----> save! " + std::string(USER_DATA_PREF) + " (" + std::to_string(bytes) + " bytes)");
    }
    void SetDirty() { isDirty = true; }
    bool IsDirty() const { return isDirty; }

    TData* UserData() const { return userData.get(); }
    bool IsInited() const { return _isInited; }
    bool IsNewUser() const { return isNewUser; }

    int UserPlayedCount() {
        if (userPlayedCount < 0) userPlayedCount = Utils::StorageDataBase::GetInt("USER_PLAYED_COUNT", 0);
        return userPlayedCount;
    }
    void SetUserPlayedCount(int value) {
        userPlayedCount = value;
        Utils::StorageDataBase::SetInt("USER_PLAYED_COUNT", value);
    }

    // Whole days since the day this player was first seen (0 on that day). The day is stored
    // under "DAY_USER_PLAYED" the first time it is asked for and kept across runs.
    int DayUserPlayed() {
        const int today = Today();
        if (!dateUserLogined) {
            dateUserLogined = Utils::StorageDataBase::FirstDay("DAY_USER_PLAYED", today);
        }
        int days = std::max(0, today - *dateUserLogined);
        bopper::Log::Info("====> DayUserPlayed:: " + std::to_string(days));
        return days;
    }

    // ---- currency ----

    // A negative amount is refused (warning): it would turn a gift into a charge.
    void AddDiamond(int num) {
        if (num < 0) {
            bopper::Log::Warning("[UserData] | AddDiamond | a negative amount is refused: " + std::to_string(num));
            return;
        }
        EnsureProfile();
        if (userData->Diamond() > std::numeric_limits<int>::max() - num) {
            bopper::Log::Warning("[UserData] | AddDiamond | the balance would overflow; refused: " + std::to_string(num));
            return;
        }
        userData->SetDiamond(userData->Diamond() + num);
        OnDiamondChanged.Invoke(userData->Diamond());
        SetDirty();
    }
    // A negative amount is refused (warning, false): spending it would add to the balance.
    bool UseDiamond(int num) {
        if (num < 0) {
            bopper::Log::Warning("[UserData] | UseDiamond | a negative amount is refused: " + std::to_string(num));
            return false;
        }
        if (!userData || userData->Diamond() < num) return false;
        userData->SetDiamond(userData->Diamond() - num);
        OnDiamondChanged.Invoke(userData->Diamond());
        SetDirty();
        return true;
    }

    // ---- items ----

    void AddItem(int itemType, const std::string& itemId) {
        if (itemId.empty()) return;
        EnsureProfile();
        if (!userData->inventory) userData->inventory.emplace();
        userData->inventory->items.push_back(OwnItem{itemType, itemId});
        OnUserDataChanged.Invoke();
        SetDirty();
    }
    std::vector<OwnItem> GetInventory(const std::vector<int>& types) const {
        std::vector<OwnItem> found;
        if (!userData || !userData->inventory) return found;
        for (const OwnItem& item : userData->inventory->items)
            if (std::find(types.begin(), types.end(), item.itemType) != types.end()) found.push_back(item);
        return found;
    }
    // Equipment is written with the next change that marks the profile dirty (or a SetDirty).
    void AddEquipment(int itemType, const std::string& id) {
        EnsureProfile();
        if (!userData->equipment) userData->equipment.emplace();
        auto& list = userData->equipment->listEquipment;
        auto it = std::find_if(list.begin(), list.end(), [&](const OwnItem& i) { return i.itemType == itemType; });
        if (it != list.end()) it->itemId = id;
        else list.push_back(OwnItem{itemType, id});
        OnEquipmentChanged.Invoke();
    }
    std::optional<OwnItem> GetEquipment(int itemType) const {
        if (!userData || !userData->equipment) return std::nullopt;
        for (const OwnItem& i : userData->equipment->listEquipment)
            if (i.itemType == itemType) return i;
        return std::nullopt;
    }
    std::optional<OwnItem> GetEquipment(const std::string& itemType) const {
        if (!userData || !userData->equipment) return std::nullopt;
        for (const OwnItem& i : userData->equipment->listEquipment)
            if (std::to_string(i.itemType) == itemType) return i;
        return std::nullopt;
    }

    // ---- songs ----

    void UpdateSongPlayed(const std::string& id, int star) {
        if (!userData) return;
        auto& songs = userData->playedSongs;
        auto it = std::find_if(songs.begin(), songs.end(), [&](const SongInfoData& s) { return s.id == id; });
        if (it == songs.end()) songs.push_back(SongInfoData{id, star});
        else if (star > it->stars) it->stars = star;
        else return;
        SetDirty();
    }
    std::optional<SongInfoData> GetSongPlayed(const std::string& id) const {
        if (!userData) return std::nullopt;
        for (const SongInfoData& s : userData->playedSongs)
            if (s.id == id) return s;
        return std::nullopt;
    }
    int CountSongPlayedWithStar(int starCheck) const {
        if (!userData) return 0;
        return static_cast<int>(std::count_if(userData->playedSongs.begin(), userData->playedSongs.end(),
                                               [&](const SongInfoData& s) { return s.stars >= starCheck; }));
    }
    bool IsBought(const std::string& id) const { return userData && Contains(userData->boughtSongs, id); }
    bool UnlockSong(const std::string& id) {
        if (!userData) return false;
        if (!Contains(userData->boughtSongs, id)) {
            userData->boughtSongs.push_back(id);
            SetDirty();
        }
        return true;
    }
    bool BuySongByDiamond(const std::string& id, int unlockValue) {
        return UseDiamond(unlockValue) && UnlockSong(id);
    }
    bool IsFavorite(const std::string& id) const { return userData && Contains(userData->favoriteSongs, id); }
    void SetFavorite(const std::string& id, bool on) {
        if (!userData) return;
        auto& list = userData->favoriteSongs;
        if (on && !Contains(list, id)) list.push_back(id);
        if (!on) std::erase(list, id);
        SetDirty();
    }

    // ---- progress ----

    void UpdateFinishTutorial() {
        if (userData) userData->isFinishTutorial = true;
        SetDirty();
    }
    bool IsFinishTutorial() const { return userData && userData->isFinishTutorial; }
    void SetDayUserPlayed(double day) {
        if (!userData) return;
        userData->dayUserPlayed = day;
        SetDirty();
    }
    void SetProgressionRewardPercent(float percent, int type) {
        if (!userData) return;
        userData->progressionRewardPercent = percent;
        userData->progressionRewardUnlockType = type;
        if (percent >= 1) {
            userData->progressionRewardPercent = 0;
            userData->progressionRewardUnlockType = -1;
        }
        SetDirty();
    }

    // ---- level track ----

    int GetLevel() {
        UserLevelData* levels = Levels();
        return levels ? levels->level : 0;
    }
    void NextLevel() {
        UserLevelData* levels = Levels();
        if (!levels) return;
        if (levels->level == std::numeric_limits<int>::max()) {
            bopper::Log::Warning("[UserData] | NextLevel | already at the last level");
            return;
        }
        SetLevel(levels->level + 1);
    }
    void SetLevel(int level) {
        UserLevelData* levels = Levels();
        if (!levels) return;
        levels->level = level;
        OnLevelChanged.Invoke(level);
        SetDirty();
    }
    void CompleteLevel(const std::string& songId) {
        UserLevelData* levels = Levels();
        if (!levels) return;
        if (Contains(levels->skippedSongs, songId)) {
            std::erase(levels->skippedSongs, songId);
            SetDirty();
        }
        if (!Contains(levels->completedSongs, songId)) {
            levels->completedSongs.push_back(songId);
            SetDirty();
        }
    }
    void SkipLevel(const std::string& songId) {
        UserLevelData* levels = Levels();
        if (!levels || Contains(levels->skippedSongs, songId)) return;
        levels->skippedSongs.push_back(songId);
        SetDirty();
    }
    void RemoveSkipSong(const std::string& songId) {
        UserLevelData* levels = Levels();
        if (levels && std::erase(levels->skippedSongs, songId) > 0) SetDirty();
    }

protected:
    // True while a match is being played; saving waits until it is false again.
    virtual bool GamePlayIsPlaying() const { return false; }
    // The items a new profile starts with: by default an empty inventory and equipment.
    virtual void SetDefaultItemForMC() {
        userData->inventory.emplace();
        userData->equipment.emplace();
    }
    // Today as a day number (days since 1970-01-01, local calendar); tests replace it.
    virtual int Today() const { return Utils::StorageDataBase::Today(); }

    void OnApplicationPause(bool paused) override {
        if (paused) Save();
    }
    void Update() override {
        // A save that waited for the end of a match is written at once when it ends.
        if (_saveAfterMatch && !GamePlayIsPlaying()) Save();
        timer += static_cast<float>(this->GetTime().deltaTime);
        if (timer > saveInterval) {
            Save();
            timer = 0;
        }
    }

    std::unique_ptr<TData> userData;
    int userPlayedCount = -1;
    std::optional<int> dateUserLogined;
    bool isDirty = false;
    bool isNewUser = false;

private:
    void LoadOrCreate() {
        std::optional<TData> stored = Utils::StorageDataBase::template Load<TData>(USER_DATA_PREF);
        if (stored) userData = std::make_unique<TData>(std::move(*stored));
        else CreateNewUserData();
    }
    void EnsureProfile() {
        if (!userData) CreateNewUserData();
    }
    UserLevelData* Levels() {
        if (!userData) return nullptr;
        if (!userData->userLevelData) userData->userLevelData.emplace();
        return &*userData->userLevelData;
    }
    static bool Contains(const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }

    bool _isInited = false;
    bool _saveAfterMatch = false;
};

}  // namespace GFramework::GameData
