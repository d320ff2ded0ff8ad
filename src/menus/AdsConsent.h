// AdsConsent: the question whether ads may be personalised, asked once: the entry scene opens it
// on the first menu screen a player meets (after the tutorial) while no answer is stored. Either
// button stores the answer ("ads.consent": 1 yes, 0 no) and tells our ad network at once; the
// settings screen changes it later through Store. Until answered, ads are not personalised.
//
// Set by the scene (before the prompt is first shown): its two buttons. The prompt is this
// component's object, shown by Open and hidden when answered.
// Subscribes (when created): the two buttons' clicks.
#pragma once

#include "engine/core/Component.h"

#include <optional>

namespace bopper {

class Button;
class Engine;

class AdsConsent : public Component {
public:
    Button* _btnYes = nullptr;
    Button* _btnNo = nullptr;

    // The stored answer; none while the player has not been asked.
    static std::optional<bool> Answer();
    // Stores the answer and tells the ad network of `engine`.
    static void Store(Engine& engine, bool personalised);

    void Open();
    bool IsOpen() const;

protected:
    void Awake() override;

private:
    void OnYes();
    void OnNo();
};

}  // namespace bopper
