// Transform: local values compose up the hierarchy; world positions convert back exactly enough.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

struct Case {
    const char* name;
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

    ExpectNear(child.GetTransform().Position(), c.expectedWorld);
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
    EXPECT_EQ(b.GetTransform().LossyScale(), (Vector3{3, 2, 1}));
}

}  // namespace
}  // namespace bopper
