// WebImage: pictures in memory decoded into RGBA rows; anything else refused with a reason.
#include "engine/web/WebImage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace bopper {
namespace {

// A 3 × 2 picture in BMP form, its first pixel red and its last blue.
std::string SmallPicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    SDL_Rect first{0, 0, 1, 1}, last{2, 1, 1, 1};
    SDL_FillRect(s, &first, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &last, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    std::string out(4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    SDL_SaveBMP_RW(s, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

TEST(WebImageTest, APictureDecodesIntoRgbaRows) {
    std::string why;
    const auto image = WebImage::Decode(SmallPicture(), why);
    ASSERT_TRUE(image) << why;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    ASSERT_EQ(image->pixels.size(), 3u * 2u * 4u);
    EXPECT_EQ(image->pixels[0], 255);  // red
    EXPECT_EQ(image->pixels[1], 0);
    EXPECT_EQ(image->pixels[4 * 5 + 2], 255);  // the last pixel is blue
    EXPECT_EQ(image->pixels[4 * 5 + 0], 0);
}

TEST(WebImageTest, BytesThatAreNoPictureAreRefusedWithAReason) {
    for (const std::string& bytes : {std::string(), std::string("<html>not found</html>"), SmallPicture().substr(0, 20)}) {
        std::string why;
        EXPECT_FALSE(WebImage::Decode(bytes, why));
        EXPECT_FALSE(why.empty());
    }
}

}  // namespace
}  // namespace bopper
