// Finding the chart documents of the asset roots, and names compared without case.
#include "app/SongCatalogue.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <system_error>

namespace bopper {
namespace {

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for bytes above 127.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

}  // namespace

// The order here also sorts each song's list, and the names must stay lower case because
// MatchDifficulty compares them with lowered input.
const std::vector<std::string>& SongCatalogue::Difficulties() {
    static const std::vector<std::string> names = {"easy", "normal", "hard"};
    return names;
}

std::optional<std::string> SongCatalogue::MatchDifficulty(std::string_view given) {
    const std::string lower = Lower(given);
    for (const std::string& d : Difficulties())
        if (d == lower) return d;
    return std::nullopt;
}

SongCatalogue::SongCatalogue(const Resources& resources) {
    // Lower-case name -> the song; a chart in an earlier root overrides one in a later root, so
    // the first root's spelling of a name is the one kept.
    std::map<std::string, Song> byName;
    for (const std::filesystem::path& root : resources.Roots()) {
        std::error_code ec;
        // With the error code, a root without a SongData folder is passed over instead of
        // throwing; a failed increment ends that root's scan only.
        std::filesystem::directory_iterator it(root / "SongData", ec), end;
        for (; !ec && it != end; it.increment(ec)) {
            if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
            const std::string stem = it->path().stem().string();
            // Splitting at the last underscore lets a name contain others: "My_Song_hard" gives
            // "My_Song" and "hard". An underscore at position 0 would leave an empty name.
            const auto underscore = stem.rfind('_');
            if (underscore == std::string::npos || underscore == 0) continue;
            const std::string difficulty = stem.substr(underscore + 1);
            // Exact case is required here, unlike for typed names: a file "Sample_Hard.json" is
            // skipped.
            if (std::find(Difficulties().begin(), Difficulties().end(), difficulty) == Difficulties().end()) continue;
            const std::string name = stem.substr(0, underscore);
            // An existing entry is left as it is, so difficulties from several roots gather under
            // one song: "easy" in the first root and "hard" in the second give both.
            Song& song = byName.try_emplace(Lower(name), Song{name, {}}).first->second;
            if (std::find(song.difficulties.begin(), song.difficulties.end(), difficulty) == song.difficulties.end())
                song.difficulties.push_back(difficulty);
        }
    }
    for (auto& [lower, song] : byName) {
        // Directory order is unspecified, and sorting by text would put "hard" before "normal", so
        // the position in Difficulties() decides.
        std::sort(song.difficulties.begin(), song.difficulties.end(), [](const std::string& a, const std::string& b) {
            const auto& order = Difficulties();
            return std::find(order.begin(), order.end(), a) < std::find(order.begin(), order.end(), b);
        });
        // The map runs in order of its lower-case keys, which gives the song list its order.
        _songs.push_back(std::move(song));
    }
}

// The pointer refers into this catalogue's own list and must not outlive it.
const SongCatalogue::Song* SongCatalogue::Match(std::string_view given) const {
    const std::string lower = Lower(given);
    for (const Song& song : _songs)
        if (Lower(song.name) == lower) return &song;
    return nullptr;
}

std::string SongCatalogue::Names() const {
    std::string names;
    for (const Song& song : _songs) {
        if (!names.empty()) names += ", ";
        names += song.name;
    }
    return names;
}

// The difficulty is checked first, so when both names are wrong only that is reported. On an
// error, song and difficulty stay empty; callers must test error before using them. "SAMPLE" with
// "Hard" becomes "Sample" and "hard" if the content has that chart.
SongCatalogue::Choice SongCatalogue::Choose(std::string_view song, std::string_view difficulty) const {
    Choice choice;
    const std::optional<std::string> d = MatchDifficulty(difficulty);
    if (!d) {
        choice.error = "unknown difficulty '" + std::string(difficulty) + "' (easy, normal or hard)";
        return choice;
    }
    const Song* found = Match(song);
    if (!found) {
        choice.error = "unknown song '" + std::string(song) + "'; the songs are: " + Names();
        return choice;
    }
    if (std::find(found->difficulties.begin(), found->difficulties.end(), *d) == found->difficulties.end()) {
        std::string own;
        for (const std::string& x : found->difficulties) own += (own.empty() ? "" : ", ") + x;
        choice.error = found->name + " has no " + *d + " chart; its difficulties: " + own;
        return choice;
    }
    choice.song = found->name;
    choice.difficulty = *d;
    return choice;
}

}  // namespace bopper
