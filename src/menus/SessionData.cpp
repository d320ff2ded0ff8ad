// The session's song queue and the names derived from its head.
#include "menus/SessionData.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bopper {

// Runs the session's song queue: AddSong appends, the front is the current song, and CompleteSong
// moves a song to the finished list. AddSongResults adds up scores without touching the queue, so
// a finished song needs both calls.
std::string SessionData::curSongName() const { return RemainingSongs.empty() ? std::string() : RemainingSongs.front(); }

std::string SessionData::CurrentSong() const {
    std::string name = curSongName();
    name += '_';
    name += SongSelectionModeName(songMode);
    return name;
}

void SessionData::CompleteSong(std::string_view song) {
    auto it = std::find(RemainingSongs.begin(), RemainingSongs.end(), song);
    if (it == RemainingSongs.end()) return;
    // The text is moved out before the erase, which invalidates the iterator. From here on `song`
    // must not be read, since it may be a view of this very string.
    CompletedSongs.push_back(std::move(*it));
    RemainingSongs.erase(it);
}

std::string SessionData::PracticeRateText(float rate) {
    // Works in whole hundredths so that float noise does not show. 1.5 gives 150, a fraction of
    // 50, and prints "1.5x" without the trailing zero; 1.05 gives 105, a fraction of 5, and keeps
    // the inner zero as "1.05x".
    const long hundredths = std::lround(rate * 100.0f);
    std::string text = std::to_string(hundredths / 100);
    if (const long fraction = hundredths % 100; fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text + "x";
}

void SessionData::ClearSession() {
    SessionScore = 0;
    LastSongResults = {};
    SessionResults = {};
    Title.clear();
    RemainingSongs.clear();
    CompletedSongs.clear();
    _themeModel.reset();
    practiceRate = 1.0f;
}

void SessionData::AddSongResults(const MatchResults& song) {
    LastSongResults = song;
    SessionResults.Add(song);
}

void SessionData::AddSong(const std::vector<std::string>& songs) {
    RemainingSongs.insert(RemainingSongs.end(), songs.begin(), songs.end());
}

}  // namespace bopper
