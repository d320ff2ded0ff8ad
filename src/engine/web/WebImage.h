// WebImage: a downloaded picture (PNG, JPEG, ... as SDL_image reads them) decoded into RGBA
// pixels, row after row with no padding: the form a texture is made from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {

struct WebImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: red, green, blue, alpha

    // The picture in `bytes`; nothing, with the reason in `why`, when it is not one or is larger
    // than kMaxPixels.
    static std::optional<WebImage> Decode(std::string_view bytes, std::string& why);

    static constexpr std::int64_t kMaxPixels = 8192LL * 8192LL;
};

}  // namespace bopper
