// Stored progress, read and written through the stored settings at each access.
#include "menus/GlobalData.h"

#include "engine/log/Log.h"
#include "menus/StoredKeys.h"
#include "services/StoredSettings.h"

#include <algorithm>
#include <climits>

namespace bopper {
namespace {

// Gives typed access to stored progress without keeping any value in the object, so each getter
// reads the settings again and each setter writes them at once. Getters go through ReadFlag or
// ReadCount, which replace values out of range. Methods that take a song name check it first, and
// a refused name reads as 0 or false and writes nothing. Counters and best scores are changed
// inside UpdateInt, so that the new value is worked out from the stored one.
constexpr std::string_view kOwner = "GlobalData";

// An integer flag: 1 on, 0 off, absent `fallback`; anything else reads as the fallback, with a warning.
bool ReadFlag(std::string_view key, bool fallback = false) {
    // The fallback also serves as the default for an absent key, so only a value really stored can
    // cause the warning. A stored 2 with a fallback of true reads as 1.
    const int value = StoredSettings::GetInt(kOwner, key, fallback ? 1 : 0);
    if (value != 0 && value != 1) {
        StoredSettings::ReportBadValue(kOwner, key, fallback ? "is neither 0 nor 1; it reads as 1"
                                                             : "is neither 0 nor 1; it reads as 0");
        return fallback;
    }
    return value == 1;
}

// A count or score: a negative stored value reads as 0, with a warning.
int ReadCount(std::string_view key) {
    int value = StoredSettings::GetInt(kOwner, key, 0);
    if (value < 0) {
        StoredSettings::ReportBadValue(kOwner, key, "is negative; it reads as 0");
        return 0;
    }
    return value;
}

// Song keys come from catalogues and the remote configuration; an empty one names nothing.
bool ValidSongKey(std::string_view key, const char* operation) {
    if (key.empty()) {
        Log::Warning(std::string("[GlobalData] | ") + operation + " | no song name given");
        return false;
    }
    // The separator divides the parts of a best-score key. Song names are also used as keys by
    // themselves, so a name holding it could match the best-score key of another song.
    if (key.find(GlobalData::BestScoreSeparator) != std::string_view::npos) {
        Log::Warning(std::string("[GlobalData] | ") + operation +
                     " | a song name holds the control character U+001F; it names nothing");
        return false;
    }
    return true;
}

// kind U+001F name U+001F difficulty: no song id holds the separator, so no song's key is one of these.
std::string RecordKey(std::string_view kind, std::string_view name, SongSelectionMode mode) {
    std::string key(kind);
    key += GlobalData::BestScoreSeparator;
    key += name;
    key += GlobalData::BestScoreSeparator;
    key += SongSelectionModeName(mode);
    return key;
}

// Keeps max(value, stored) in one transaction (another run may have stored a better one since).
bool RecordBest(const std::string& key, int value) {
    return StoredSettings::UpdateInt(key, [&](std::optional<int> stored) {
        if (stored && *stored < 0) StoredSettings::ReportBadValue(kOwner, key, "is negative; it reads as 0");
        return std::max({stored.value_or(0), 0, value});
    });
}

}  // namespace

bool GlobalData::IsVibration() const { return ReadFlag(StoredKeys::IsVibration); }

void GlobalData::SetIsVibration(bool on) { StoredSettings::SetInt(StoredKeys::IsVibration, on ? 1 : 0); }

// Unlike vibration, this is on until the player has stored a choice.
bool GlobalData::PauseOnFocusLoss() const { return ReadFlag(StoredKeys::pauseOnFocusLoss, true); }

void GlobalData::SetPauseOnFocusLoss(bool on) { StoredSettings::SetInt(StoredKeys::pauseOnFocusLoss, on ? 1 : 0); }

int GlobalData::SongCompletedCountForShowRating() const { return ReadCount(StoredKeys::SongCompletedCountForShowRating); }

void GlobalData::SetSongCompletedCountForShowRating(int count) {
    StoredSettings::SetInt(StoredKeys::SongCompletedCountForShowRating, std::max(count, 0));
}

void GlobalData::SongUnlock(std::string_view songName, bool state) {
    if (ValidSongKey(songName, "SongUnlock")) StoredSettings::SetInt(songName, state ? 1 : 0);
}

bool GlobalData::SongIsUnlocked(std::string_view songName) const {
    // The name check comes first and short-circuits, so a refused name counts as locked without a
    // read.
    return ValidSongKey(songName, "SongIsUnlocked") && ReadFlag(songName);
}

void GlobalData::SongAddScore(std::string_view title, int score) {
    if (!ValidSongKey(title, "SongAddScore")) return;
    // Replaces the previous score even when the new one is lower; SongRecordBest keeps the
    // highest.
    StoredSettings::SetInt(title, std::max(score, 0));
    // Counted from the stored value in one transaction: another run on the same data folder
    // may have finished a song since this one started.
    StoredSettings::UpdateInt(StoredKeys::SongCompletedCountForShowRating, [](std::optional<int> stored) {
        if (stored && *stored < 0)
            StoredSettings::ReportBadValue(kOwner, StoredKeys::SongCompletedCountForShowRating, "is negative; it reads as 0");
        // An absent or negative count starts from 0, so a stored -3 becomes 1.
        const int count = std::max(stored.value_or(0), 0);
        // Stays at INT_MAX, because adding 1 there would overflow a signed int, which is
        // undefined.
        return count == INT_MAX ? count : count + 1;
    });
}

int GlobalData::SongGetScore(std::string_view title) const {
    return ValidSongKey(title, "SongGetScore") ? ReadCount(title) : 0;
}

std::string GlobalData::BestScoreKey(std::string_view songName, SongSelectionMode mode) {
    return RecordKey("best", songName, mode);
}

bool GlobalData::SongRecordBest(std::string_view songName, SongSelectionMode mode, int score) {
    return ValidSongKey(songName, "SongRecordBest") && RecordBest(BestScoreKey(songName, mode), score);
}

int GlobalData::SongGetBest(std::string_view songName, SongSelectionMode mode) const {
    // Builds its key with the same function as SongRecordBest; a song without a recorded run gives
    // 0.
    return ValidSongKey(songName, "SongGetBest") ? ReadCount(BestScoreKey(songName, mode)) : 0;
}

std::string GlobalData::WeekBestKey(std::string_view weekId, SongSelectionMode mode) {
    return RecordKey("week", weekId, mode);
}

bool GlobalData::WeekRecordBest(std::string_view weekId, SongSelectionMode mode, int total) {
    return ValidSongKey(weekId, "WeekRecordBest") && RecordBest(WeekBestKey(weekId, mode), total);
}

int GlobalData::WeekGetBest(std::string_view weekId, SongSelectionMode mode) const {
    return ValidSongKey(weekId, "WeekGetBest") ? ReadCount(WeekBestKey(weekId, mode)) : 0;
}

const reflect::ClassInfo<GlobalData>& GlobalData::Reflection() {
    // The table is empty because the object has no stored members to describe.
    static const reflect::ClassInfo<GlobalData> info{};
    return info;
}

}  // namespace bopper
