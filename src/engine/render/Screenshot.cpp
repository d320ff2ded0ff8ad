// Screenshot: JPEG encoding through SDL_image's saver (libjpeg underneath), into memory.
#include "engine/render/Screenshot.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace bopper {
namespace {

// An SDL stream that appends what is written to a string (SDL's memory streams have a fixed size).
struct GrowingStream {
    static SDL_RWops* Open(std::string& out) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &out;
        rw->size = [](SDL_RWops* self) -> Sint64 { return static_cast<Sint64>(Out(self).size()); };
        rw->seek = [](SDL_RWops* self, Sint64 offset, int whence) -> Sint64 {
            // Only asking where the stream stands is needed for writing.
            if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return static_cast<Sint64>(Out(self).size());
            return SDL_SetError("the JPEG stream only appends");
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
            Out(self).append(static_cast<const char*>(data), size * count);
            return count;
        };
        rw->close = [](SDL_RWops* self) -> int {
            SDL_FreeRW(self);
            return 0;
        };
        return rw;
    }
    static std::string& Out(SDL_RWops* self) { return *static_cast<std::string*>(self->hidden.unknown.data1); }
};

}  // namespace

std::string Screenshot::EncodeJpeg(int quality) const {
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        Log::Error("[Render] | screenshot: no picture to encode");
        return {};
    }
    // SDL reads the pixels in place; the saver does not write to them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("[Render] | screenshot: ") + SDL_GetError());
        return {};
    }
    std::string out;
    SDL_RWops* stream = GrowingStream::Open(out);
    const bool ok = stream && IMG_SaveJPG_RW(surface, stream, 1, std::clamp(quality, 1, 100)) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error(std::string("[Render] | screenshot: cannot be encoded as JPEG: ") + IMG_GetError());
        return {};
    }
    return out;
}

}  // namespace bopper
