// Vector4: four floats, for table cells and settings that carry four numbers.
#pragma once

namespace bopper {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    friend constexpr bool operator==(Vector4 a, Vector4 b) = default;
};

}  // namespace bopper
