// PlaceholderAdSink: which song an advertisement promotes, and one advertisement at a time.
#include "scenes/PlaceholderAdSink.h"

#include "engine/log/Log.h"
#include "menus/GlobalDataManager.h"
#include "scenes/PlaceholderAd.h"

namespace bopper {

void PlaceholderAdSink::RequestInterstitial(InterstitialRequest) {}

PlaceholderAd* PlaceholderAdSink::Showing() const {
    return _showing && _showingAlive.IsAlive() && !_showing->IsDestroyRequested() ? _showing : nullptr;
}

void PlaceholderAdSink::RequestRewardVideo(RewardVideoRequest request) {
    if (Showing()) {
        Log::Warning("[PlaceholderAd] | a rewarded video is already showing; the new request is ignored");
        return;
    }
    // Another song than the one the request is about, each in turn.
    const SongSelectionModel* promoted = nullptr;
    if (const GlobalDataManager* data = GlobalDataManager::Instance()) {
        const std::vector<SongSelectionModel>& songs = data->SongSelectionDataList();
        for (std::size_t step = 0; step < songs.size() && !promoted; ++step) {
            const std::size_t at = (_nextPromoted + step) % songs.size();
            // Not the song asked about, nor the tutorial every player has already played.
            if (songs[at].id() == request.fireEventData.SongName || songs[at].id() == "Tutorial") continue;
            promoted = &songs[at];
            _nextPromoted = at + 1;
        }
    }
    PlaceholderAd& ad = BuildPlaceholderAd(_scenes, _store, promoted);
    ad.Begin(std::move(request));
    _showing = &ad;
    _showingAlive = ad.Token();
}

}  // namespace bopper
