// SongCatalogue: the songs a run can play — every chart document "SongData/<song>_<difficulty>"
// under the asset roots — and the matching of a song or difficulty name as a player types it
// (any case) to the name the content uses.
#pragma once

#include "engine/resources/Resources.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class SongCatalogue {
public:
    struct Song {
        std::string name;
        std::vector<std::string> difficulties;  // easy, normal, hard: those the song has, in that order
    };

    // The difficulties a chart can have, in order.
    static const std::vector<std::string>& Difficulties();
    // The difficulty named `given` in any case; nothing for another word.
    static std::optional<std::string> MatchDifficulty(std::string_view given);

    explicit SongCatalogue(const Resources& resources);

    // By name, in alphabetical order regardless of case.
    const std::vector<Song>& Songs() const { return _songs; }
    // The song named `given` in any case; null when there is none.
    const Song* Match(std::string_view given) const;
    // "A, B, C": the names, for an error line.
    std::string Names() const;

    // A song at a difficulty as the content names them, or `error`, the line that says what is
    // wrong: an unknown song lists the songs, a difficulty the song lacks lists its own.
    struct Choice {
        std::string song, difficulty;
        std::string error;  // empty when both matched
    };
    Choice Choose(std::string_view song, std::string_view difficulty) const;

private:
    std::vector<Song> _songs;
};

}  // namespace bopper
