// PlaceholderAdPresenter: puts our ad network's ads on the screen: every full-screen ad is our
// own PlaceholderAd, promoting another of the listed songs each time (never the one the request
// is about, nor the tutorial; one the player has neither unlocked nor played while one is left,
// else any), and the banner is a strip at the bottom of the safe area that can
// be clicked. The ad's answers go back to the network (watched to the end: completed; closed
// early: closed).
//
// Holds: the scene manager the ads are made in and the store with the songs' icons (neither
// owned; both outlive the presenter's use), the advertisement and the banner showing (if any).
#pragma once

#include "engine/events/Lifetime.h"
#include "vendor/ads/IAdPresenter.h"

#include <cstddef>
#include <string>

namespace bopper {

class AssetStore;
class PlaceholderAd;
class SceneManager;
class SceneObject;
class SongSelectionModel;

class PlaceholderAdPresenter final : public IAdPresenter {
public:
    static constexpr int kBannerSortingOrder = 900;

    PlaceholderAdPresenter(SceneManager& scenes, const AssetStore& store) : _scenes(scenes), _store(store) {}

    void PresentFullScreen(AdNetwork& network, const AdShowing& ad) override;
    void ShowBanner(AdNetwork& network, AdBannerPosition position) override;
    void HideBanner() override;

    // The advertisement on the screen now; null when none is.
    PlaceholderAd* Showing() const;
    // The banner strip's root, while it is shown; null otherwise.
    SceneObject* Banner() const;

private:
    // The song the next advertisement promotes, the request being about `about`; null: none is
    // listed (the card promotes the game itself).
    const SongSelectionModel* NextPromoted(const std::string& about);

    SceneManager& _scenes;
    const AssetStore& _store;
    PlaceholderAd* _showing = nullptr;
    LivenessToken _showingAlive;
    SceneObject* _banner = nullptr;
    LivenessToken _bannerAlive;
    // Where the next promotion starts looking in the song list.
    std::size_t _nextPromoted = 0;
};

}  // namespace bopper
