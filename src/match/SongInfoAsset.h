// SongInfoAsset: the chart asset of a song at one difficulty — the imported chart
// with the song's two audio tracks. Charts are found by the resource path
// "SongData/" + song + "_" + difficulty.
#pragma once

#include "engine/audio/AudioClip.h"
#include "match/SongInfo.h"
#include "variables/VClassAssetT.h"

#include <memory>
#include <string>

namespace bopper {

class SongInfoAsset : public ember::va2::VClassAssetT<SongInfo> {
public:
    std::shared_ptr<AudioClip> inst;   // instrumental track; required to play
    std::shared_ptr<AudioClip> voice;  // vocal track; may be empty

    // Imports a chart document: parse, store, convert the note arrays, check them against
    // ChartLimits, notify. On any failure logs "Parsing json encountered an error : <why>" and
    // returns false without notifying.
    bool FromJson(std::optional<std::string_view> json) override;

    // "SongData/" + currentSong, where currentSong is song + "_" + difficulty in lower case.
    static std::string ResourcePath(std::string_view currentSong);
    static std::string ResourcePath(std::string_view song, std::string_view difficulty);

    std::string_view TypeName() const override { return "SongInfoAsset"; }
};

}  // namespace bopper
