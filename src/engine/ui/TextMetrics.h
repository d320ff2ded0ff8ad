// TextMetrics: how wide a label's words are when set on one line, measured with the font the
// renderer draws them in (SDL2_ttf's metrics of the same file), so a width is the same in a
// window and headless. Without any font a fixed estimate stands in (with one warning), so layout
// that depends on a width still works deterministically.
#pragma once

#include <filesystem>
#include <string_view>

namespace bopper {

class TextMetrics {
public:
    // The width in pixels of `text` at `pixels` pixels per em; the widest line for several lines.
    static float Width(std::string_view text, int pixels);
    // The font to measure with: the renderer passes the one it was given. An empty path goes back
    // to the one SdlRenderBackend::FindFont finds.
    static void UseFont(const std::filesystem::path& font);
    // The font measured with now; empty when none could be opened (the estimate is in use).
    static std::filesystem::path FontPath();

    // The stand-in width of one character of the estimate, as a fraction of the size.
    static constexpr float kEstimateEm = 0.6f;
};

}  // namespace bopper
