// TextMetrics: single-line widths from SDL2_ttf, one opened font per size, kept for the process.
#include "engine/ui/TextMetrics.h"

#include "engine/log/Log.h"
#include "engine/render/SdlRenderBackend.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace bopper {
namespace {

// Measures text line by line with a font that is picked on first use and opened once for each
// pixel size, and estimates the width when no font opens. One shared Fonts object keeps the path,
// the open fonts and the flags between calls. Measuring goes through At, which settles the path
// first; UseFont closes the open fonts and resets the flags, so the next measurement chooses
// again.
struct Fonts {
    bool chosen = false;
    bool ttfReady = false;
    bool warned = false;
    std::filesystem::path path;
    std::unordered_map<int, TTF_Font*> bySize;
    std::string line;  // scratch: TTF wants a terminated string

    // At the process's end: the fonts go before our hold on the library does.
    ~Fonts() {
        Close();
        if (ttfReady) TTF_Quit();
    }
    void Close() {
        for (auto& [size, font] : bySize)
            if (font) TTF_CloseFont(font);
        bySize.clear();
    }
    void Choose() {
        if (chosen) return;
        chosen = true;
        // ttfReady outlives a change of font, so one successful init is matched by the one
        // TTF_Quit in the destructor.
        if (!ttfReady) ttfReady = TTF_Init() == 0;  // counted: the renderer's TTF_Quit leaves it up
        if (path.empty()) {
            if (auto found = SdlRenderBackend::FindFont()) path = *found;
        }
    }
    TTF_Font* At(int pixels) {
        Choose();
        if (auto it = bySize.find(pixels); it != bySize.end()) return it->second;
        TTF_Font* font = ttfReady && !path.empty() ? TTF_OpenFont(path.string().c_str(), pixels) : nullptr;
        if (!font && !warned) {
            warned = true;
            Log::Warning("[Text] | no font to measure text with" + (path.empty() ? std::string() : " ('" + path.string() + "')") +
                         "; widths are estimated at " + std::to_string(kEstimateEmPercent) + "% of the size a character");
        }
        // A null font is stored too: a size that failed to open is not tried again until UseFont
        // clears the map.
        bySize.emplace(pixels, font);
        return font;
    }
    static constexpr int kEstimateEmPercent = 60;
};

Fonts& Shared() {
    static Fonts fonts;
    return fonts;
}

// Characters, not bytes, for the estimate: UTF-8 continuation bytes do not count.
float Estimate(std::string_view line, int pixels) {
    std::size_t characters = 0;
    for (unsigned char c : line)
        if ((c & 0xC0) != 0x80) ++characters;
    // "né" is three bytes but two characters, so at 20 pixels it gives 2 * 20 * 0.6 = 24.
    return static_cast<float>(characters) * static_cast<float>(pixels) * TextMetrics::kEstimateEm;
}

}  // namespace

float TextMetrics::Width(std::string_view text, int pixels) {
    if (text.empty() || pixels <= 0) return 0.0f;
    Fonts& fonts = Shared();
    TTF_Font* font = fonts.At(pixels);
    float widest = 0.0f;
    // For "ab\ncde" the lines start at 0 and 3; start then becomes 7, past the size of 6, and the
    // loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        float width = 0.0f;
        if (!line.empty()) {
            if (font) {
                fonts.line.assign(line);
                int w = 0, h = 0;
                width = TTF_SizeUTF8(font, fonts.line.c_str(), &w, &h) == 0 ? static_cast<float>(w) : Estimate(line, pixels);
            } else {
                width = Estimate(line, pixels);
            }
        }
        widest = std::max(widest, width);
        start = end + 1;
    }
    return widest;
}

void TextMetrics::UseFont(const std::filesystem::path& font) {
    Fonts& fonts = Shared();
    // After a successful search `path` holds the file found, so passing that same file keeps the
    // open fonts, while an empty path differs and searches again.
    if (fonts.chosen && fonts.path == font) return;
    fonts.Close();
    fonts.path = font;
    fonts.chosen = false;
    fonts.warned = false;
}

std::filesystem::path TextMetrics::FontPath() {
    Fonts& fonts = Shared();
    return fonts.At(16) ? fonts.path : std::filesystem::path();
}

}  // namespace bopper
