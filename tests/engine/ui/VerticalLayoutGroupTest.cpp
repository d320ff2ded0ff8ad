// VerticalLayoutGroup: positions with padding, spacing and alignment, the fitted height, and
// laying out again only when the children change.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace bopper {
namespace {

using Align = VerticalLayoutGroup::ChildAlignment;

// A group 400 wide hanging from the canvas's top edge, with three cards of different sizes and pivots.
class VerticalLayoutGroupTest : public ::testing::Test {
protected:
    LogCapture log;
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();
    SceneObject& root = scenes.CreateObject("Canvas");
    SceneObject& object = scenes.CreateObject("Content", &root);
    // The rectangle must be added before the group, which looks for one when it is enabled and
    // warns if there is none.
    RectTransform& rect = object.AddComponent<RectTransform>();
    VerticalLayoutGroup& group = object.AddComponent<VerticalLayoutGroup>();
    std::array<RectTransform*, 3> cards{};

    // The height of 10 is only a placeholder, since fitHeight replaces it at the first layout.
    // Padding is given as left, right, top, bottom. The pivots differ on purpose: a layout that
    // ignored them would put the edges of the cards in the wrong place.
    VerticalLayoutGroupTest() {
        root.AddComponent<Canvas>();
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = {400, 10};
        group.padding = {10, 20, 5, 15};
        group.spacing = 8;
        group.fitHeight = true;
        const Vector2 sizes[] = {{100, 50}, {200, 30}, {150, 40}};
        const Vector2 pivots[] = {{0.5f, 0.5f}, {0, 0}, {1, 1}};
        for (int i = 0; i < 3; ++i) cards[i] = &AddCard("Card" + std::to_string(i), sizes[i], pivots[i]);
    }

    // Cards stack in the order they are created, and without a parent they go into the group under
    // test.
    RectTransform& AddCard(std::string name, Vector2 size, Vector2 pivot = {0.5f, 0.5f}, SceneObject* parent = nullptr) {
        SceneObject& child = scenes.CreateObject(std::move(name), parent ? parent : &object);
        RectTransform& card = child.AddComponent<RectTransform>();
        card.sizeDelta = size;
        card.pivot = pivot;
        return card;
    }

    // A card's left edge and top edge measured from the group's top-left corner (y downwards).
    static Vector2 FromTopLeft(const RectTransform& card, const RectTransform& of) {
        // Canvas rectangles have their origin at the lower left with y upwards, so a top edge is y
        // + height. Subtracting the card's top from the group's gives a distance that grows
        // downwards.
        const Rect r = card.CanvasRect();
        const Rect g = of.CanvasRect();
        return {r.x - g.x, (g.y + g.height) - (r.y + r.height)};
    }
};

// Expected left edges and widths, one per card. Centred, the first card starts at 10 + (370 - 100)
// / 2 = 145; aligned right, at 400 - 20 - 100 = 280. With the width controlled, each card fills
// all 370 units, so the alignment no longer shows.
struct AlignCase {
    Align alignment;
    bool controlWidth;
    std::array<float, 3> lefts;
    std::array<float, 3> widths;
};

class VerticalLayoutAlignTest : public VerticalLayoutGroupTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(VerticalLayoutAlignTest, StacksFromTheTopInsideThePadding) {
    const AlignCase& c = GetParam();
    group.childAlignment = c.alignment;
    group.controlChildWidth = c.controlWidth;
    // Layout runs at once, so no frame has to be stepped before the positions are read.
    group.Layout();
    const float tops[] = {5, 63, 101};  // 5 + 50 + 8, then + 30 + 8
    for (int i = 0; i < 3; ++i) {
        const Vector2 at = FromTopLeft(*cards[i], rect);
        EXPECT_NEAR(at.x, c.lefts[i], 1e-3f) << i;
        EXPECT_NEAR(at.y, tops[i], 1e-3f) << i;
        EXPECT_NEAR(cards[i]->Size().x, c.widths[i], 1e-3f) << i;
    }
    EXPECT_NEAR(rect.Size().y, 156.0f, 1e-3f);  // 5 + 50 + 8 + 30 + 8 + 40 + 15
    EXPECT_NEAR(group.PreferredHeight(), 156.0f, 1e-3f);
}

// The inner width is 400 - 10 - 20 = 370.
INSTANTIATE_TEST_SUITE_P(Cases, VerticalLayoutAlignTest,
                         ::testing::Values(AlignCase{Align::Left, false, {10, 10, 10}, {100, 200, 150}},
                                           AlignCase{Align::Center, false, {145, 95, 120}, {100, 200, 150}},
                                           AlignCase{Align::Right, false, {280, 180, 230}, {100, 200, 150}},
                                           AlignCase{Align::Right, true, {10, 10, 10}, {370, 370, 370}}));

TEST_F(VerticalLayoutGroupTest, LaysOutAgainOnlyWhenTheChildrenChange) {
    engine.StepFrame();
    EXPECT_NEAR(FromTopLeft(*cards[2], rect).y, 101, 1e-3f);
    // Moving the cards and fitting the height are the group's own changes and must not count as
    // new ones, or it would lay out again every frame.
    EXPECT_FALSE(group.LayoutIfChanged());
    engine.RunFrames(3);
    EXPECT_FALSE(group.LayoutIfChanged());

    // An inactive card takes neither height nor spacing: the third card moves up to 5 + 50 + 8 =
    // 63, and the height becomes 5 + 50 + 8 + 40 + 15 = 118.
    cards[1]->GetSceneObject().SetActive(false);
    EXPECT_TRUE(group.LayoutIfChanged());
    EXPECT_NEAR(FromTopLeft(*cards[2], rect).y, 63, 1e-3f);
    EXPECT_NEAR(rect.Size().y, 118.0f, 1e-3f);
    EXPECT_FALSE(group.LayoutIfChanged());

    // Within the frame, after Update: an activated card, a taller card and a new card.
    cards[1]->GetSceneObject().SetActive(true);
    engine.StepFrame();
    EXPECT_NEAR(FromTopLeft(*cards[2], rect).y, 101, 1e-3f);
    // The extra 20 units push the third card from 101 to 121.
    cards[0]->sizeDelta.y = 70;
    engine.StepFrame();
    EXPECT_NEAR(FromTopLeft(*cards[2], rect).y, 121, 1e-3f);
    RectTransform& added = AddCard("Card3", {50, 25});
    engine.StepFrame();
    EXPECT_NEAR(FromTopLeft(added, rect).y, 169, 1e-3f);  // 121 + 40 + 8
    // The new card's top at 169, plus its height of 25 and the bottom padding of 15.
    EXPECT_NEAR(rect.Size().y, 209.0f, 1e-3f);
    EXPECT_FALSE(group.LayoutIfChanged());
}

TEST_F(VerticalLayoutGroupTest, NestedListsAndAScrollViewSettleInOneFrame) {
    // Card1 becomes a list of its own, laid out after the outer group within the frame.
    RectTransform& inner = *cards[1];
    // With its default padding and spacing the inner group is exactly as tall as its rows, first
    // 20, then 20 + 60 = 80. The outer group sees that height only after the inner one has run,
    // yet a single frame has to settle both.
    VerticalLayoutGroup& innerGroup = inner.GetSceneObject().AddComponent<VerticalLayoutGroup>();
    innerGroup.fitHeight = true;
    AddCard("Row0", {100, 20}, {0.5f, 0.5f}, &inner.GetSceneObject());
    SceneObject& view = scenes.CreateObject("View", &root);
    view.AddComponent<RectTransform>().sizeDelta = {400, 100};
    // Moving the group under the view makes it hang from the view's top edge, as its anchors are
    // relative to the parent.
    object.SetParent(&view);
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = &rect;
    engine.StepFrame();
    EXPECT_NEAR(inner.Size().y, 20.0f, 1e-3f);
    EXPECT_NEAR(rect.Size().y, 146.0f, 1e-3f);  // 156 - 30 + 20

    // Only the inner list gains a child here; the outer group has to notice through the changed
    // height of its card.
    AddCard("Row1", {100, 60}, {0.5f, 0.5f}, &inner.GetSceneObject());
    engine.StepFrame();
    EXPECT_NEAR(inner.Size().y, 80.0f, 1e-3f);
    EXPECT_NEAR(rect.Size().y, 206.0f, 1e-3f);
    EXPECT_NEAR(FromTopLeft(*cards[2], rect).y, 151, 1e-3f);  // 5 + 50 + 8 + 80 + 8
    // The range is the content's height less the view's, 206 - 100, so the scroll view works with
    // the height fitted in this same frame.
    EXPECT_NEAR(scroll.ScrollRange(), 106.0f, 1e-3f);
}

TEST_F(VerticalLayoutGroupTest, WithoutARectangleItWarnsAndDoesNothing) {
    VerticalLayoutGroup& loose = scenes.CreateObject("Loose", &root).AddComponent<VerticalLayoutGroup>();
    // The warning is already there before any frame has run, because it comes from enabling the
    // component.
    EXPECT_TRUE(
        log.ContainsSubstring(LogLevel::Warning, "[VerticalLayoutGroup] | OnEnable | Loose | no RectTransform"));
    EXPECT_FALSE(loose.LayoutIfChanged());
    engine.StepFrame();
}

}  // namespace
}  // namespace bopper
