// MovingTextHelper: shows a song name that is too wide for its box as an endless marquee of two
// copies of the text, one text width apart, moving left one unit a frame; a copy that has left
// by a whole width jumps back behind the other. A name that fits shows one still label.
//
// Holds: the two labels (set by the scene author), the measured width of the text and the
// labels' positions. The width compared with is that of the helper's own layout rectangle.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Vector2.h"

#include <string>

namespace bopper {
class Text;
}

namespace GFramework::Helper {

class MovingTextHelper : public bopper::Component {
public:
    std::string songName;
    bopper::Text* text1 = nullptr;
    bopper::Text* text2 = nullptr;
    // The text's preferred width in canvas units.
    float textWidth = 0.0f;
    bopper::Vector2 v2Text1{0.0f, 0.0f};
    bopper::Vector2 v2Text2{0.0f, 0.0f};
    // Authored but unused: the copies sit exactly one text width apart.
    float offSetBetween2Text = 50.0f;
    bool bNeedScroll = false;
    bool bInitDone = false;

    // Puts `name` into both labels, measures it, places the copies at 0 and one width to the
    // right, and scrolls only when it is wider than the helper's rectangle.
    void SetSongNameAndInit(const std::string& name);

protected:
    void Update() override;

private:
    void Place(bopper::Text* label, bopper::Vector2 position);
};

}  // namespace GFramework::Helper
