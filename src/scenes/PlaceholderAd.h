// PlaceholderAd: our own full-screen advertisement, the look of our ad network's ads — a card
// promoting one of the game's songs (its title and icon) with a countdown, then a close button.
// A rewarded one counts down 5 s: closing it after the countdown (the button, or the back key)
// grants the reward: "watched", then "closed". Before that nothing on the screen closes it; only
// the back key (Escape, a controller's B) does, and it grants nothing ("closed" alone). An
// interstitial counts down 2 s before its close button shows; either way out gives "closed".
// The countdown runs on the frame clock (the virtual clock headless) and does not stop when the
// game's time scale is 0 (the ad units pause the game while it shows).
//
// It draws over everything (its own canvas, sortingOrder kSortingOrder) and covers the whole
// screen, so every press, wheel turn and key is its own while it shows; its close button sits
// inside the safe area. It survives scene loads and destroys itself once it has answered.
//
// Named elements, under the root "PlaceholderAd": "Backdrop", "SafeArea" with "Sponsor", "Card"
// ("Icon", "Title", "Tagline"), "Countdown" and "Close".
// Subscribes (when created): the input system's keys and controller buttons.
// Publishes: its answers (watched, closed); the log line "[PlaceholderAd] | <answer>".
#pragma once

#include "engine/core/Component.h"
#include "engine/input/InputEvents.h"

#include <cstdint>
#include <functional>

namespace bopper {

class AssetStore;
class Button;
class FocusScope;
class SceneManager;
class SongSelectionModel;
class Text;

class PlaceholderAd : public Component {
public:
    enum class Kind { Rewarded, Interstitial };
    static constexpr double kCountdownSeconds = 5.0;
    static constexpr double kInterstitialSeconds = 2.0;
    static constexpr int kSortingOrder = 1000;

    Text* _countdown = nullptr;
    Button* _btnClose = nullptr;
    FocusScope* _focus = nullptr;

    // Starts the countdown; the answers go to the two callbacks (a rewarded ad's "watched" comes
    // before its "closed"; an interstitial only closes).
    void Begin(Kind kind, std::function<void()> onWatched, std::function<void()> onClosed);
    Kind AdKind() const { return _kind; }
    double SecondsLeft() const;
    double CountdownSeconds() const { return _kind == Kind::Rewarded ? kCountdownSeconds : kInterstitialSeconds; }
    bool CanClose() const { return SecondsLeft() <= 0.0; }
    bool HasAnswered() const { return _answered; }

    // After the countdown: the reward (rewarded ads), then the close. Earlier it does nothing.
    void OnCloseClicked();
    // The back key: during the countdown closed without the reward, after it as OnCloseClicked.
    void Dismiss();

protected:
    void Awake() override;
    void Update() override;
    // The input system outlives the advertisement.
    void OnDestroy() override;

private:
    void OnKey(const KeyEvent& event);
    void OnControllerButton(const ControllerButtonEvent& event);
    void ShowCountdown();
    void Finish();

    Kind _kind = Kind::Rewarded;
    std::function<void()> _onWatched;
    std::function<void()> _onClosed;
    double _elapsed = 0.0;
    int _shownSeconds = -1;
    bool _opened = false;
    bool _answered = false;
    std::int64_t _shownFrame = -1;
};

// Builds the advertisement promoting `promoted` (none: the game itself) in the persistent set of
// `scenes`; `store` holds the icons. `personalised`: the player agreed to personalised ads (the
// card says which kind it is).
PlaceholderAd& BuildPlaceholderAd(SceneManager& scenes, const AssetStore& store, const SongSelectionModel* promoted,
                                  bool personalised = false);

}  // namespace bopper
