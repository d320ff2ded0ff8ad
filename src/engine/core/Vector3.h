// Vector3: three floats for positions, Euler angles and scales.
#pragma once

namespace bopper {

// A plain value type whose arithmetic works component by component and returns a new vector,
// leaving its operands unchanged.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
    // Compares exactly, with no tolerance: 0 equals -0, and a NaN component makes a vector unequal
    // even to itself.
    friend constexpr bool operator==(Vector3 a, Vector3 b) = default;
};

}  // namespace bopper
