// SessionData: the play session a menu built and the match consumes — the queue of songs
// still to play (its head is the song being played), their difficulty, the session's
// title, the screen to return to, the running score, the results of the songs finished in it,
// the creative-mode choice and the practice rate.
#pragma once

#include "menus/MatchResults.h"
#include "menus/ScreenType.h"
#include "menus/SongSelectionMode.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class ThemeModel;

class SessionData {
public:
    ScreenType Mode = ScreenType::Entry;
    // The song id, the story week id or "TUTORIAL".
    std::string Title;
    std::vector<std::string> RemainingSongs;
    SongSelectionMode songMode = SongSelectionMode::normal;
    std::int32_t SessionScore = 0;
    // The last song finished in this session, and every finished song of it summed (a week's
    // songs); what the entry scene's results panel shows. A defeat adds nothing.
    MatchResults LastSongResults;
    MatchResults SessionResults;
    // The speed the session's music plays at (0.5 to 1.5, pitch kept), chosen on a song card for
    // practice. The match's song time runs at it; a score made at another rate than 1 is shown
    // but not stored as a record.
    float practiceRate = 1.0f;
    // A rate as players read it: "1x", "1.5x", "0.75x" (to the hundredth).
    static std::string PracticeRateText(float rate);
    // The songs finished in this session, in the order they were finished (CompleteSong).
    std::vector<std::string> CompletedSongs;

    // The player, opponent and stage chosen in creative mode; none otherwise.
    const std::shared_ptr<const ThemeModel>& themeModel() const { return _themeModel; }

    // The head of the queue; empty when the queue is empty.
    std::string curSongName() const;
    // curSongName + "_" + the difficulty's name: the chart to load ("SongData/" + it) and
    // the score key. "_normal" (say) when the queue is empty; the match never asks then.
    std::string CurrentSong() const;

    // Removes the first entry equal to `song` and counts it finished; nothing when there is none.
    void CompleteSong(std::string_view song);
    // Records a finished song's results: the last song's, and added to the session's.
    void AddSongResults(const MatchResults& song);
    // Empties the queue, the title, the score, the results, the finished songs and the creative
    // choice, and puts the practice rate back to 1; Mode and songMode stay.
    void ClearSession();
    void SetTitle(std::string title) { Title = std::move(title); }
    void AddSong(std::string songName) { RemainingSongs.push_back(std::move(songName)); }
    void AddSong(const std::vector<std::string>& songs);
    void AddSong(std::initializer_list<std::string> songs) { RemainingSongs.insert(RemainingSongs.end(), songs); }
    void AddThemeModel(std::shared_ptr<const ThemeModel> themeModel) { _themeModel = std::move(themeModel); }

private:
    std::shared_ptr<const ThemeModel> _themeModel;
};

}  // namespace bopper
