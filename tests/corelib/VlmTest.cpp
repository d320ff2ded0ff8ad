// The small utilities: the line writer, the list-to-map helper, the data-folder paths and the
// walks over scene objects.
#include "corelib/Vlm.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com::vellum {
namespace {

using ::testing::ElementsAre;

TEST(VlmTest, ToTSVEndsEveryItemWithATab) {
    // The tab follows the last item too, so four items give four tabs. The bool is written as
    // True, with a capital.
    EXPECT_EQ(Vlm::ToTSV(1, 2.5f, std::string("x"), true), "1\t2.5\tx\tTrue\t");
    EXPECT_EQ(Vlm::ToTSV("only"), "only\t");
}

TEST(VlmTest, ToDictionarySkipsMissingItemsAndKeysAndKeepsTheFirst) {
    auto a = std::make_shared<std::string>("a1"), b = std::make_shared<std::string>("b"),
         a2 = std::make_shared<std::string>("a2"), skip = std::make_shared<std::string>("-");
    const std::vector<std::shared_ptr<std::string>> list{a, nullptr, b, a2, skip};
    std::vector<int> indices;
    // The callback returns an item's key, or nullopt to leave the item out. It also records each
    // index it is given, which shows what reached it.
    const auto map = Vlm::ToDictionary<char>(list, [&](const std::shared_ptr<std::string>& s, int i) -> std::optional<char> {
        indices.push_back(i);
        if (*s == "-") return std::nullopt;
        return s->front();
    });
    // Index 1 is absent because the null entry is skipped before the callback, yet later items
    // keep their list positions.
    EXPECT_THAT(indices, ElementsAre(0, 2, 3, 4));
    // Five entries leave two: one is null, "-" has no key, and "a2" yields 'a', which "a1" already
    // holds.
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at('a'), a);
    EXPECT_EQ(map.at('b'), b);
    EXPECT_TRUE((Vlm::ToDictionary<int>(std::vector<int*>{}, [](int*, int) { return std::optional<int>(1); }).empty()));
}

TEST(VlmTest, SecondsTSCountsFrom2010) {
    // 2024-01-01 is 441 763 200 s after 2010-01-01; the clock is later than that.
    EXPECT_GT(Vlm::SecondsTS(), 441763200);
}

class Marker : public bopper::Component {};
class Special : public Marker {};

TEST(VlmTest, PathsAndSceneWalksOnAnEngine) {
    bopper::Engine engine;
    const auto root = std::filesystem::temp_directory_path() / ("vlm-test-" + std::to_string(::getpid()));
    engine.GetApplication().temporaryCachePath = (root / "tmp").string();
    engine.GetApplication().persistentDataPath = (root / "data").string();
    // With true the folder is created as well; with false, below, only the path is built.
    EXPECT_EQ(Vlm::GetTempPath("cache/a", "f.txt", true), (root / "tmp" / "cache/a" / "f.txt").string());
    EXPECT_TRUE(std::filesystem::is_directory(root / "tmp" / "cache" / "a"));
    EXPECT_EQ(Vlm::GetPersistent("p", "g", false), (root / "data" / "p" / "g").string());
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "p"));
    std::filesystem::remove_all(root);

    auto& scenes = engine.GetSceneManager();
    bopper::SceneObject& top = scenes.CreateObject("Top");
    bopper::SceneObject& mid = top.CreateChild("Mid");
    bopper::SceneObject& leaf = mid.CreateChild("Leaf");
    bopper::SceneObject& side = top.CreateChild("Side");
    Marker& m1 = top.AddComponent<Marker>();
    Special& s1 = leaf.AddComponent<Special>();
    Marker& m2 = side.AddComponent<Marker>();

    EXPECT_THAT(Vlm::GetParents(leaf.GetTransform(), true),
                ElementsAre(&top.GetTransform(), &mid.GetTransform(), &leaf.GetTransform()));
    // Without the starting transform, the walk stops at the given one but still includes it, so
    // Mid is returned and Top is not.
    EXPECT_THAT(Vlm::GetParents(leaf.GetTransform(), false, &mid.GetTransform()), ElementsAre(&mid.GetTransform()));
    // Leaf holds only a Special, so asking for the base type must find the derived component.
    EXPECT_EQ(Vlm::GetComponent<Marker>(leaf), &s1);
    // The Special on Leaf does not count here: this lookup does not go down to children.
    EXPECT_EQ(Vlm::GetComponent<Special>(top), nullptr);
    // The order is depth first: Leaf, under Mid, comes before Side. Going level by level would
    // give m1, m2, s1.
    EXPECT_THAT(Vlm::GetComponentsInChildren<Marker>(top), ElementsAre(&m1, &s1, &m2));
}

}  // namespace
}  // namespace com::vellum
