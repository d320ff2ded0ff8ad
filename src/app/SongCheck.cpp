// SongCheck: finding a song's track and importing its charts, the import's complaint kept as the reason.
#include "app/SongCheck.h"

#include "app/SongCatalogue.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "match/ChartLimits.h"
#include "match/SongInfoAsset.h"

#include <string_view>

namespace bopper {
namespace {

// A reason stays one short line on a card.
constexpr std::size_t kLongestDetail = 100;

// The first error the chart import writes, while it lives (the log still gets every line).
class FirstError final : public LogSink {
public:
    FirstError() { Log::AddSink(this); }
    ~FirstError() override { Log::RemoveSink(this); }
    FirstError(const FirstError&) = delete;
    FirstError& operator=(const FirstError&) = delete;

    void Write(LogLevel level, std::string_view message) override {
        if ((level == LogLevel::Error || level == LogLevel::Exception) && _line.empty()) _line = message;
    }
    // The import's own words without its prefix, on one line, shortened.
    std::string Detail() const {
        constexpr std::string_view prefix = "Parsing json encountered an error : ";
        std::string detail = _line.starts_with(prefix) ? _line.substr(prefix.size()) : _line;
        // The parser's own tag ("[json.exception.parse_error.101] ") says nothing to a player.
        if (detail.starts_with("[json.exception.")) {
            const std::size_t end = detail.find("] ");
            if (end != std::string::npos) detail.erase(0, end + 2);
        }
        for (char& c : detail)
            if (c == '\n' || c == '\r' || c == '\t') c = ' ';
        if (detail.size() > kLongestDetail) {
            detail.resize(kLongestDetail);
            // Not in the middle of a character.
            while (!detail.empty() && (static_cast<unsigned char>(detail.back()) & 0xC0) == 0x80) detail.pop_back();
            if (!detail.empty() && (static_cast<unsigned char>(detail.back()) & 0x80)) detail.pop_back();
            detail += "...";
        }
        return detail;
    }

private:
    std::string _line;
};

}  // namespace

std::string CheckSong(const Resources& resources, const std::string& songId) {
    if (!resources.Resolve("SongData/" + songId + "_Inst", AudioClip::kExtensions))
        return "its music (" + songId + "_Inst) is missing";
    int charts = 0;
    for (const std::string& difficulty : SongCatalogue::Difficulties()) {
        const std::string path = SongInfoAsset::ResourcePath(songId, difficulty);
        if (!resources.Resolve(path, Resources::kTextExtensions)) continue;
        ++charts;
        FirstError error;
        const std::optional<std::string> text = resources.LoadText(path, ChartLimits::kMaxFileBytes);
        if (!text) return "the " + difficulty + " chart cannot be read";
        // Imported apart from the match's store: the check leaves no chart behind.
        AssetStore scratch;
        if (!scratch.GetOrCreate<SongInfoAsset>(path).FromJson(*text)) {
            const std::string detail = error.Detail();
            return "the " + difficulty + " chart does not import" + (detail.empty() ? "" : ": " + detail);
        }
    }
    if (charts == 0) return "it has no chart";
    return {};
}

GlobalDataManager::SongCheck MakeSongCheck(const Resources& resources) {
    return [&resources](const std::string& songId) { return CheckSong(resources, songId); };
}

}  // namespace bopper
