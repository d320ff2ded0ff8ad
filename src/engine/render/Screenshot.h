// Screenshot: a picture of what a renderer's target held, as RGBA pixels row after row from the
// top with no padding, and its encoding as JPEG for sending (a report's attachment).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bopper {

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes: red, green, blue, alpha

    // The picture as JPEG bytes at `quality` (1 to 100, clamped); empty, with an error in the log,
    // when it cannot be encoded. Alpha is dropped.
    std::string EncodeJpeg(int quality = 80) const;
};

}  // namespace bopper
