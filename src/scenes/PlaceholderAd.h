// PlaceholderAd: our own full-screen rewarded advertisement, shown while the game has no
// advertising network — a card promoting one of the game's songs (its title and icon) with a
// countdown, then a close button. Closing it after the countdown (the button, or the back key)
// grants the reward: the request hears "watched" and then "closed". Before that nothing on the
// screen closes it; only the back key (Escape, a controller's B) does, and it grants nothing
// ("closed" alone). It tells the
// request that it opened in its first frame, so the request waits for the player however long
// they take. The countdown runs on the frame clock (the virtual clock headless) and does not
// stop when a match has set its time scale to 0.
//
// It draws over everything (its own canvas, sortingOrder kSortingOrder) and covers the whole
// screen, so every press, wheel turn and key is its own while it shows; its close button sits
// inside the safe area. It survives scene loads and destroys itself once it has answered.
//
// Named elements, under the root "PlaceholderAd": "Backdrop", "SafeArea" with "Sponsor", "Card"
// ("Icon", "Title", "Tagline"), "Countdown" and "Close".
// Subscribes (when created): the input system's keys and controller buttons.
// Publishes: the request's answers; the log line "[PlaceholderAd] | <answer>".
#pragma once

#include "engine/core/Component.h"
#include "engine/input/InputEvents.h"
#include "services/AdsSink.h"

#include <cstdint>

namespace bopper {

class AssetStore;
class Button;
class FocusScope;
class SceneManager;
class SongSelectionModel;
class Text;

class PlaceholderAd : public Component {
public:
    static constexpr double kCountdownSeconds = 5.0;
    static constexpr int kSortingOrder = 1000;

    Text* _countdown = nullptr;
    Button* _btnClose = nullptr;
    FocusScope* _focus = nullptr;

    // Takes the request whose answers it gives.
    void Begin(RewardVideoRequest request);
    double SecondsLeft() const;
    bool CanClose() const { return SecondsLeft() <= 0.0; }
    bool HasAnswered() const { return _answered; }

    // After the countdown: the reward, then the close. Earlier it does nothing.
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

    RewardVideoRequest _request;
    double _elapsed = 0.0;
    int _shownSeconds = -1;
    bool _opened = false;
    bool _answered = false;
    std::int64_t _shownFrame = -1;
};

// Builds the advertisement promoting `promoted` (none: the game itself) in the persistent set of
// `scenes`; `store` holds the icons.
PlaceholderAd& BuildPlaceholderAd(SceneManager& scenes, const AssetStore& store, const SongSelectionModel* promoted);

}  // namespace bopper
