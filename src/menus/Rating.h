// Rating: the prompt that asks the player to rate the game, opened by the entry scene after
// songs have been finished. It opens at most twice in the game's life and never again once
// answered; a five-star answer opens the game's store page.
//
// Stored (integers in the settings): "RATING_IS_RATED", 1 once answered either way;
// "RATING_SHOW_COUNT", how many times it has been opened.
// Set by the scene (before the prompt is first shown): its three buttons. The prompt is this
// component's object, shown by Open and hidden by Close.
// Subscribes (when created): the three buttons' clicks.
// Publishes: the analytics events "popup_rating_5stars" and "popup_rating_below5stars" (no
// parameters); the store page (the remote configuration's urlAndroidApp) through the application.
#pragma once

#include "engine/core/Component.h"

namespace bopper {

class Button;

class Rating : public Component {
public:
    // Openings after which the prompt is not offered any more.
    static constexpr int MaxShowCount = 2;

    Button* _btnRate5Star = nullptr;
    Button* _btnRateUnder5Star = nullptr;
    Button* _btnClose = nullptr;

    // "RATING_IS_RATED" is 1.
    static bool IsRated();
    // "RATING_SHOW_COUNT"; 0 when absent.
    static int ShowCount();
    // Not answered and opened fewer than MaxShowCount times.
    static bool IsRatable();

    // Counts the opening (stored at once), then shows the prompt.
    void Open();
    void Close();

protected:
    void Awake() override;

private:
    void OnRate5Star();
    void OnRateUnder5Star();
    void OnCloseClicked();
};

}  // namespace bopper
