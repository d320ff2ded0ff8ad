// GlobalData: the player's stored progress — the vibration and focus-loss settings, the songs finished
// since the rating prompt was last considered, unlocked songs and the score of each song at
// each difficulty. It holds nothing itself: every value is read from and written to the
// stored settings at each access (keys in StoredKeys; a song's unlock flag under the song
// id, its score under song + "_" + difficulty). A stored value outside its format reads
// as its default, with a warning.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string_view>

namespace bopper {

class GlobalData {
public:
    // "IsVibration": 1 is on.
    bool IsVibration() const;
    void SetIsVibration(bool on);

    // "pauseOnFocusLoss": 1 (also when absent) puts a playing match on its pause screen when the
    // application loses its focus; 0 only freezes it until the focus is back.
    bool PauseOnFocusLoss() const;
    void SetPauseOnFocusLoss(bool on);

    // "SongCompletedCountForShowRating": never below 0; a negative value is stored as 0.
    int SongCompletedCountForShowRating() const;
    void SetSongCompletedCountForShowRating(int count);

    // The song id itself: 1 unlocked, 0 locked.
    void SongUnlock(std::string_view songName, bool state);
    bool SongIsUnlocked(std::string_view songName) const;

    // Stores max(score, 0) under `title`, replacing what was there (no best is kept), then
    // counts one more finished song for the rating prompt.
    void SongAddScore(std::string_view title, int score);
    // The stored score, 0 when none.
    int SongGetScore(std::string_view title) const;

    // No serialised fields: a player data document carries no state.
    static const reflect::ClassInfo<GlobalData>& Reflection();
};

}  // namespace bopper
