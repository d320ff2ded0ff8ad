// Transform: local values compose up the hierarchy; world positions convert back exactly enough.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bopper {
namespace {

// Checks how a child's transform follows its parent's position, rotation and scale, and how LookAt
// turns an object. Each test builds its own Engine, places objects in its scene, sets local values
// and compares the world values read back. Position and direction checks go through this helper,
// which allows 1e-4 per axis because rotations leave rounding errors. The exact comparisons are
// kept for results that involve no rounding or must stay untouched.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct Case {
    const char* name;
    // Rotations are in degrees. expectedWorld is worked out by hand, so it doesn't lean on the
    // code being tested.
    Vector3 parentPosition, parentRotation, parentScale, childLocal, expectedWorld;
};

class TransformTest : public ::testing::TestWithParam<Case> {};

TEST_P(TransformTest, ChildWorldPositionAndBack) {
    const Case& c = GetParam();
    Engine engine;
    SceneObject& parent = engine.GetSceneManager().CreateObject("parent");
    SceneObject& child = parent.CreateChild("child");
    parent.GetTransform().localPosition = c.parentPosition;
    parent.GetTransform().localRotation = c.parentRotation;
    parent.GetTransform().localScale = c.parentScale;
    child.GetTransform().localPosition = c.childLocal;

    // Scale comes first, then rotation, then the parent's position. In scaledAndTurned, (1,0,0) is
    // scaled to (2,0,0), turned to (0,2,0) and moved by (1,1,0) to (1,3,0). In zThenX the Z turn
    // takes x to y and the X turn takes y to z; the other order would give (0,1,0).
    ExpectNear(child.GetTransform().Position(), c.expectedWorld);
    // Setting a world position has to undo the parent's scale as well: under scale (2,3,4) the y
    // of 2 needs a local y of 2/3.
    child.GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    ExpectNear(child.GetTransform().Position(), {1.0f, 2.0f, 3.0f});
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchy, TransformTest,
    ::testing::Values(Case{"translated", {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
                      Case{"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
                      Case{"turnedAboutZ", {0, 0, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},
                      Case{"flippedAboutY", {5, 0, 0}, {0, 180, 0}, {1, 1, 1}, {1, 0, 2}, {4, 0, -2}},
                      Case{"zThenX", {0, 0, 0}, {90, 0, 90}, {1, 1, 1}, {1, 0, 0}, {0, 0, 1}},
                      Case{"scaledAndTurned", {1, 1, 0}, {0, 0, 90}, {2, 2, 1}, {1, 0, 0}, {1, 3, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformScale, LossyScaleMultipliesUpTheChain) {
    Engine engine;
    SceneObject& a = engine.GetSceneManager().CreateObject("a");
    SceneObject& b = a.CreateChild("b");
    a.GetTransform().localScale = {2, 2, 1};
    b.GetTransform().localScale = {1.5f, 1, 1};
    // Exact equality holds here because 2 × 1.5 and the other products have exact float values.
    EXPECT_EQ(b.GetTransform().LossyScale(), (Vector3{3, 2, 1}));
}

}  // namespace
}  // namespace bopper

namespace bopper {
namespace {

// The vector must not have zero length, or the division yields no usable direction.
Vector3 Normalized(Vector3 v) {
    const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}
float Dot3(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Turned in every way, under a turned parent: forward lands on the target and up as near the
// asked up as it can be, whatever the parent's turn.
TEST(TransformLookAt, ForwardMeetsTheTargetAndUpStaysOnTheAskedSide) {
    struct Look {
        Vector3 parentRotation, target, up;
    };
    for (const Look& c : {Look{{0, 0, 0}, {0, 0, 5}, {0, 1, 0}}, Look{{0, 0, 0}, {3, -2, 1}, {0, 1, 0}},
                          Look{{0, 0, 0}, {0, 0, -4}, {1, 0, 0}}, Look{{30, -60, 15}, {-1, 4, 2}, {0, 0, 1}},
                          Look{{0, 90, 0}, {2, 2, 2}, {0.3f, 1, -0.2f}}}) {
        Engine engine;
        SceneObject& parent = engine.GetSceneManager().CreateObject("parent");
        parent.GetTransform().localRotation = c.parentRotation;
        parent.GetTransform().localPosition = {1, 0, 0};
        SceneObject& self = parent.CreateChild("self");
        Transform& t = self.GetTransform();
        // The parent's position and this offset keep the object away from the origin, so a target
        // mistaken for a direction would fail.
        t.localPosition = {0.5f, 0.5f, 0.5f};
        t.LookAt(c.target, c.up);
        const Vector3 wanted = Normalized(c.target - t.Position());
        ExpectNear(t.Forward(), wanted);
        const Vector3 up = t.Up();
        EXPECT_NEAR(Dot3(up, t.Forward()), 0.0f, 1e-4f);
        // The asked up, less its part along forward, is where up points.
        const Vector3 u = Normalized(c.up - wanted * Dot3(c.up, wanted));
        ExpectNear(up, u);
        ExpectNear(t.InverseTransformDirection(t.TransformDirection({0.2f, -0.4f, 0.9f})), {0.2f, -0.4f, 0.9f});
    }
}

TEST(TransformLookAt, ATargetAtItsOwnPositionChangesNothing) {
    Engine engine;
    Transform& t = engine.GetSceneManager().CreateObject("self").GetTransform();
    t.localRotation = {10, 20, 30};
    // The direction to the target has no length here, so the three angles must come back exactly
    // as they were set.
    t.LookAt(t.Position());
    EXPECT_EQ(t.localRotation, (Vector3{10, 20, 30}));
}

}  // namespace
}  // namespace bopper
