// WebImage: decoding from memory through SDL_image, converted to one pixel layout.
#include "engine/web/WebImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace bopper {

// Turns the bytes of an encoded picture into tightly packed RGBA pixels. SDL_image decodes from
// memory, the surface is converted to one format, and its rows are copied into the result; each
// failure returns nothing and sets why.
std::optional<WebImage> WebImage::Decode(std::string_view bytes, std::string& why) {
    if (bytes.empty()) {
        why = "the picture is empty";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it on failure too.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        why = std::string("not a picture: ") + IMG_GetError();
        return std::nullopt;
    }
    // Widened before multiplying, so large sides cannot overflow int: 8192 x 8192 just passes,
    // 8193 x 8192 does not.
    if (static_cast<std::int64_t>(loaded->w) * loaded->h > kMaxPixels) {
        SDL_FreeSurface(loaded);
        why = "the picture is too large";
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        why = std::string("the picture could not be converted: ") + SDL_GetError();
        return std::nullopt;
    }
    WebImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.pixels.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Surface rows may carry padding, so the source steps by pitch and the target by width * 4:
    // for 3 pixels, 12 bytes.
    const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixels.data() + static_cast<std::size_t>(y) * row, src + static_cast<std::size_t>(y) * rgba->pitch, row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace bopper
