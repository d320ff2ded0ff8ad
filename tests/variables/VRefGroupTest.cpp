// The reference group asset: one child reference asset per field, each reporting when its
// reference changes (and only then), in both directions between the group and its children.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "variables/VAssetAuthoring.h"
#include "variables/VRefGroupAsset.h"

#include <gtest/gtest.h>

namespace ember::va2 {
namespace {

// SetUp builds the child assets, gives the group a value and only then starts listening, so
// `heard` holds just the reports a test causes, in order. A child reports under its field's name
// and the group as "Rig". `parent` and `child` are two separate scene objects; neither is attached
// to the other.
struct GroupFixture : ::testing::Test {
    bopper::Engine engine;
    bopper::AssetStore store;
    // A reference into the store, so the store has to be declared, and therefore built, first;
    // `parent` and `child` depend on `engine` in the same way.
    VRefGroupAsset& group = store.GetOrCreate<VRefGroupAsset>("Rig");
    std::vector<std::string> heard;
    bopper::SceneObject& parent = engine.GetSceneManager().CreateObject("Parent");
    bopper::SceneObject& child = engine.GetSceneManager().CreateObject("Child");

    void SetUp() override {
        CreateChildAssets(group, store);
        // Assigned to the field directly and before any listener exists, so giving the group its
        // first value leaves no entry in `heard`.
        group._value = std::make_shared<VRefGroup>();
        Listen(group.onChange, "Rig");
        for (VAsset* c : group.container.children) Listen(c->onChange, c->idFromParent);
    }
    void Listen(VEvent* e, std::string label) {
        // The label is captured by value because the callback outlives this call.
        e->AddListener(VEvent::Callback::FromCallable(e, nullptr, [this, label] { heard.push_back(label); }));
    }
    template <class A>
    A& Child(const std::string& id) {
        // A missing id and a child of another kind both end as null here, and the failure then
        // prints the id that was asked for.
        auto* c = dynamic_cast<A*>(group.container.GetChild(id));
        EXPECT_NE(c, nullptr) << id;
        return *c;
    }
};

TEST_F(GroupFixture, EachFieldHasAReferenceChildNamedAfterIt) {
    // An ASSERT, so with a wrong number of children the test stops before it looks them up by
    // name.
    ASSERT_EQ(group.container.children.size(), 4u);
    EXPECT_EQ(Child<VRef_Transform>("pTransform").Name(), "Rig.pTransform");
    EXPECT_EQ(Child<VRef_Transform>("cTransform").Name(), "Rig.cTransform");
    EXPECT_EQ(Child<VRef_Behaviour>("cMono").Name(), "Rig.cMono");
    EXPECT_EQ(Child<VRef_Animator>("animator").Name(), "Rig.animator");
    EXPECT_TRUE(heard.empty());
}

TEST_F(GroupFixture, SettingAChildWritesTheGroupAndReportsOnlyARealChange) {
    auto& animator = child.AddComponent<bopper::Animator>();
    EXPECT_TRUE(Child<VRef_Animator>("animator").SetTarget(&animator));
    // The child reports first and the group after it, once each for a single change.
    EXPECT_EQ(heard, (std::vector<std::string>{"animator", "Rig"}));
    EXPECT_EQ(group.Value()->animator.get(), &animator);

    heard.clear();
    // The target is compared with the one already held: setting it again returns false and neither
    // the child nor the group reports.
    EXPECT_FALSE(Child<VRef_Animator>("animator").SetTarget(&animator));
    EXPECT_TRUE(heard.empty());

    EXPECT_TRUE(Child<VRef_Transform>("pTransform").SetTarget(&parent.GetTransform()));
    EXPECT_EQ(group.Value()->pTransform.get(), &parent.GetTransform());
    EXPECT_EQ(group.Value()->animator.get(), &animator);  // the other fields stay
}

TEST_F(GroupFixture, ANewGroupReportsTheChildrenWhoseReferenceChanged) {
    auto& animator = child.AddComponent<bopper::Animator>();
    auto next = std::make_shared<VRefGroup>();
    next->cTransform = ObjectLink<bopper::Transform>(&child.GetTransform());
    next->cMono = ObjectLink<bopper::Component>(&animator);
    // The new value differs from the old one in two fields. `pTransform` and `animator` are none
    // in both, so their children stay silent; the two changed children report in field order, and
    // the group comes last. The animator sits in `cMono` here, which takes any component, so the
    // "animator" child has nothing to report.
    group.Value(next);
    EXPECT_EQ(heard, (std::vector<std::string>{"cTransform", "cMono", "Rig"}));
    EXPECT_EQ(Child<VRef_Transform>("cTransform").Target(), &child.GetTransform());
    EXPECT_EQ(Child<VRef_Behaviour>("cMono").Target(), &animator);

    // The same references in another instance: only the group reports.
    heard.clear();
    // The copy is a new instance holding equal links. The children compare references and find no
    // change, while the group reports although its contents are equal.
    auto same = std::make_shared<VRefGroup>(*next);
    group.Value(same);
    EXPECT_EQ(heard, (std::vector<std::string>{"Rig"}));
}

TEST_F(GroupFixture, ADestroyedObjectReadsAsNoneInTheGroupAndItsChild) {
    auto& animator = child.AddComponent<bopper::Animator>();
    Child<VRef_Animator>("animator").SetTarget(&animator);
    Child<VRef_Transform>("cTransform").SetTarget(&child.GetTransform());
    // Nothing writes to the group or its children after this; the links themselves read as null
    // once their object is gone.
    engine.GetSceneManager().DestroyImmediate(child);
    EXPECT_EQ(group.Value()->animator.get(), nullptr);
    EXPECT_EQ(group.Value()->cTransform.get(), nullptr);
    EXPECT_EQ(Child<VRef_Animator>("animator").Target(), nullptr);

    heard.clear();
    EXPECT_FALSE(Child<VRef_Animator>("animator").SetTarget(nullptr));  // none already
    EXPECT_TRUE(heard.empty());
}

TEST_F(GroupFixture, ReferencesAreNeitherWrittenToNorReadFromJson) {
    Child<VRef_Transform>("pTransform").SetTarget(&parent.GetTransform());
    // `pTransform` is set at this point and is still written as null; the keys come out in
    // alphabetical order.
    EXPECT_EQ(group.ToJson(), R"({"animator":null,"cMono":null,"cTransform":null,"pTransform":null})");
    heard.clear();
    // The text and the number are accepted, yet both fields read as none. `pTransform` held a
    // target and loses it, so it reports; `cMono` was none before and stays none, so it does not.
    EXPECT_TRUE(group.FromJson(R"({"pTransform":"Parent","cMono":3})"));
    EXPECT_EQ(group.Value()->pTransform.get(), nullptr);
    EXPECT_EQ(Child<VRef_Transform>("pTransform").Target(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"pTransform", "Rig"}));
}

}  // namespace
}  // namespace ember::va2
