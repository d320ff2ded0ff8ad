// MenuNotice: a one-line message on a menu screen that tells the player why a press did not do
// what they hoped (a song that stays locked); it shows at once, holds, then fades out and hides.
// A new message restarts it; Hide takes it away at once.
//
// Holds: its text and the backdrop behind it (either may be absent), their own colours as
// authored (the alpha the fade starts from).
// Steps on the frame's unscaled time, so it fades while the game's time scale is 0; allocates
// nothing while it fades.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"

#include <string>

namespace bopper {

class Image;
class Text;

class MenuNotice : public Component {
public:
    static constexpr double kHoldSeconds = 4.0;
    static constexpr double kFadeSeconds = 1.0;

    Text* text = nullptr;
    Image* backdrop = nullptr;

    void Show(std::string message);
    void Hide();
    bool IsShowing() const;

protected:
    void Update() override;

private:
    void SetAlpha(float fraction);

    Color _textColor{};
    Color _backdropColor{};
    double _elapsed = 0.0;
    bool _colorsRead = false;
};

}  // namespace bopper
