// PlaceholderAdPresenter: which song an advertisement promotes, its answers to the network, and
// the banner strip.
#include "scenes/PlaceholderAdPresenter.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "menus/GlobalData.h"
#include "menus/GlobalDataManager.h"
#include "menus/SongSelectionMode.h"
#include "menus/SongSelectionModel.h"
#include "scenes/PanelParts.h"
#include "scenes/PlaceholderAd.h"
#include "sdk/Bootstrap.h"
#include "sdk/analytics/AdsContext.h"
#include "vendor/ads/AdNetwork.h"

namespace bopper {

// The token is checked before the pointer is followed, because the ad destroys itself and may
// already be gone. One that has answered and is only waiting to be destroyed counts as not
// showing.
PlaceholderAd* PlaceholderAdPresenter::Showing() const {
    return _showing && _showingAlive.IsAlive() && !_showing->IsDestroyRequested() ? _showing : nullptr;
}

SceneObject* PlaceholderAdPresenter::Banner() const {
    return _banner && _bannerAlive.IsAlive() && _banner->IsActiveSelf() ? _banner : nullptr;
}

namespace {

// The player has met the song: it is unlocked (in the list or by them) or has a score.
bool Met(const GlobalData& progress, const SongSelectionModel& song) {
    if (song.isUnlocked() || progress.SongIsUnlocked(song.id())) return true;
    for (const SongSelectionMode mode : {SongSelectionMode::easy, SongSelectionMode::normal, SongSelectionMode::hard}) {
        if (progress.SongGetBest(song.id(), mode) > 0) return true;
        if (progress.SongGetScore(song.id() + "_" + std::string(SongSelectionModeName(mode))) > 0) return true;
    }
    return false;
}

}  // namespace

const SongSelectionModel* PlaceholderAdPresenter::NextPromoted(const std::string& about) {
    GlobalDataManager* data = GlobalDataManager::Instance();
    if (!data) return nullptr;
    const std::vector<SongSelectionModel>& songs = data->SongSelectionDataList();
    // Each in turn, a song the player has not met first; when every one is met, any.
    for (const bool unmetOnly : {true, false}) {
        for (std::size_t step = 0; step < songs.size(); ++step) {
            const std::size_t at = (_nextPromoted + step) % songs.size();
            const SongSelectionModel& song = songs[at];
            // Not the song asked about, nor the tutorial every player has already played.
            if (song.id() == about || about.starts_with(song.id() + "_") || song.id() == "Tutorial") continue;
            if (unmetOnly && Met(data->GlobalData(), song)) continue;
            _nextPromoted = at + 1;
            return &song;
        }
    }
    return nullptr;
}

void PlaceholderAdPresenter::PresentFullScreen(AdNetwork& network, const AdShowing& shown) {
    const auto* context = Corvane::QuorumSDK::Core::Bootstrap::GetService<Corvane::QuorumSDK::Core::AdsContext>();
    PlaceholderAd& ad =
        BuildPlaceholderAd(_scenes, _store, NextPromoted(context ? context->SongName : std::string()), network.Consent());
    const LivenessToken alive = network.Token();
    AdNetwork* to = &network;
    const bool rewarded = shown.format == AdFormat::RewardedVideo;
    // A rewarded ad watched to its end completes; closed before, it only closes. Closing an
    // interstitial is all it asks.
    ad.Begin(
        rewarded ? PlaceholderAd::Kind::Rewarded : PlaceholderAd::Kind::Interstitial,
        [to, alive] {
            if (alive.IsAlive()) to->CompleteShowing();
        },
        [to, alive, rewarded] {
            if (!alive.IsAlive()) return;
            if (rewarded)
                to->CloseShowing();
            else
                to->CompleteShowing();
        });
    _showing = &ad;
    _showingAlive = ad.Token();
}

void PlaceholderAdPresenter::ShowBanner(AdNetwork& network, AdBannerPosition position) {
    if (!_banner || !_bannerAlive.IsAlive()) {
        SceneObject& root = _scenes.CreateObject("PlaceholderBanner");
        _scenes.DontDestroyOnLoad(root);
        // Below PlaceholderAd::kSortingOrder (900 against 1000), so a full-screen ad covers the
        // banner.
        root.AddComponent<Canvas>().sortingOrder = kBannerSortingOrder;
        SceneObject& safe = PanelParts::Child(root, "SafeArea");
        PanelParts::Cover(safe);
        safe.AddComponent<SafeArea>();
        SceneObject& strip = PanelParts::Child(safe, "Strip");
        auto& rect = strip.AddComponent<RectTransform>();
        rect.anchorMin = {0.0f, 0.0f};
        rect.anchorMax = {1.0f, 0.0f};
        rect.pivot = {0.5f, 0.0f};
        // The anchors span the full width, so a width of 0 means as wide as the safe area; the
        // height is a fixed 110.
        rect.sizeDelta = {0.0f, 110.0f};
        strip.AddComponent<Image>().color = {0.12f, 0.09f, 0.2f, 0.96f};
        auto& text = strip.AddComponent<Text>();
        text.text = "Advertisement \u00b7 Bopper: sing it out, new duels every week";
        text.fontSize = 36;
        text.color = {0.85f, 0.83f, 0.95f, 1.0f};
        const LivenessToken alive = network.Token();
        AdNetwork* to = &network;
        strip.AddComponent<Button>().onClick.Add(Delegate<void()>::FromCallable(&strip, to, [to, alive] {
            if (alive.IsAlive()) to->ClickBanner();
        }, strip.Token()));
        _banner = &root;
        _bannerAlive = root.Token();
    }
    // Top or bottom of the safe area.
    auto* rect = _banner->FindChild("SafeArea/Strip")->GetComponent<RectTransform>();
    // The same value serves anchors and pivot, so the strip lies inside the safe area either way:
    // at 1 its upper edge is on the top, at 0 its lower edge is on the bottom.
    const float y = position == AdBannerPosition::Top ? 1.0f : 0.0f;
    rect->anchorMin = {0.0f, y};
    rect->anchorMax = {1.0f, y};
    rect->pivot = {0.5f, y};
    _banner->SetActive(true);
}

// Only hides the strip, so the next ShowBanner reuses it and just sets its place again.
void PlaceholderAdPresenter::HideBanner() {
    if (_banner && _bannerAlive.IsAlive()) _banner->SetActive(false);
}

}  // namespace bopper
