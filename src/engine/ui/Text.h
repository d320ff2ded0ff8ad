// Text: a screen label that shows `text` in `color` at `fontSize` points (of the canvas's
// reference resolution), aligned within its rectangle. Disabling the component hides it.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/TextMetrics.h"

#include <string>

namespace bopper {

class Text : public Component {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    Color color = Color::Black();
    int fontSize = 36;
    Alignment alignment = Alignment::Center;

    bool IsVisible() const { return IsActiveAndEnabled(); }

    // The width `text` takes on one line at `fontSize`, in canvas units (the widest line of
    // several), measured with the renderer's font.
    float PreferredWidth() const { return TextMetrics::Width(text, fontSize); }
};

}  // namespace bopper
