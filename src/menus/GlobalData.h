// GlobalData: the player's stored progress — the vibration and focus-loss settings, the songs finished
// since the rating prompt was last considered, unlocked songs and the score of each song at
// each difficulty. It holds nothing itself: every value is read from and written to the
// stored settings at each access (keys in StoredKeys; a song's unlock flag under the song
// id, its score under song + "_" + difficulty, its best score under BestScoreKey, a story week's
// best completed total under WeekBestKey). A stored
// value outside its format reads as its default, with a warning. A song name holding the
// separator BestScoreKey uses (U+001F) names nothing: refused with a warning, so that no song's
// key can ever equal another's best-score key.
#pragma once

#include "engine/reflect/ClassInfo.h"
#include "menus/SongSelectionMode.h"

#include <string>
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

    // The key of a song's best score at a difficulty: "best" U+001F song U+001F difficulty name.
    // The unit separator is a control character no song id holds (song keys holding it are
    // refused), so no unlock flag, score or other best key can take the same name.
    static constexpr char BestScoreSeparator = '\x1f';
    static std::string BestScoreKey(std::string_view songName, SongSelectionMode mode);
    // Keeps max(score, stored best) as the best, read and written in one transaction (another run
    // may have stored a best since); a worse run leaves it. True when the store took it.
    bool SongRecordBest(std::string_view songName, SongSelectionMode mode, int score);
    // The best score, 0 when none.
    int SongGetBest(std::string_view songName, SongSelectionMode mode) const;

    // A story week's best completed total at a difficulty (the session's score when its last song
    // ends), under "week" U+001F week id U+001F difficulty name: apart from every song key, as the
    // song's best is. Kept as the song's best is kept; a week id holding U+001F is refused.
    static std::string WeekBestKey(std::string_view weekId, SongSelectionMode mode);
    bool WeekRecordBest(std::string_view weekId, SongSelectionMode mode, int total);
    // The best completed total, 0 when the week was never completed at that difficulty.
    int WeekGetBest(std::string_view weekId, SongSelectionMode mode) const;

    // No serialised fields: a player data document carries no state.
    static const reflect::ClassInfo<GlobalData>& Reflection();
};

}  // namespace bopper
