// ComponentFactory: registration rules, making components by name and setting fields from JSON,
// base-class fields included, with every bad field reported while the good ones are set.
#include "engine/reflect/ComponentFactory.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace bopper {
namespace {

using reflect::ComponentFactory;
using reflect::Field;
using reflect::FieldError;
using ::testing::ElementsAre;

// Registers small component types under names with the prefix "FactoryTest." and then works
// through the tables that Find hands back. Create makes a component by its registered name on a
// scene object, and SetFields fills it from JSON, taking asset names from an AssetStore and object
// paths from a root object. Failures come back as false, null or a list of FieldErrors, with
// registration and creation errors also read from the captured log. Registration has to come
// before Find or Create, so the fixture's constructor does it.
class LaneAsset : public Asset {
public:
    std::string_view TypeName() const override { return "LaneAsset"; }
};

class Walker : public Component {
public:
    float pace = 1;
    LaneAsset* lane = nullptr;
    Transform* feet = nullptr;
};

// Its own fields and its base's.
class Runner : public Walker {
public:
    std::int32_t laps = 0;
};

class Sitter : public Component {};

class Fragile : public Component {
public:
    // Throws on every construction, so Create has to deal with a component that fails halfway
    // through being made.
    Fragile() { throw std::runtime_error("no room"); }
};

class ComponentFactoryTest : public ::testing::Test {
protected:
    // Runs before each test. Registering the same name and type again replaces the table, so the
    // Walker entry is back to its single field even after a test that gave it two.
    ComponentFactoryTest() {
        ComponentFactory::Register<Walker>("FactoryTest.Walker", {Field("pace", &Walker::pace)});
        // The base's fields are listed again here, as this table names what Runner accepts.
        // &Runner::pace has the type float Walker::*, because the member is declared in Walker, so
        // the table must take pointers to base members beside Runner's own laps.
        ComponentFactory::Register<Runner>("FactoryTest.Runner",
                                           {Field("pace", &Runner::pace), Field("lane", &Runner::lane),
                                            Field("feet", &Runner::feet), Field("laps", &Runner::laps)});
        ComponentFactory::Register<Fragile>("FactoryTest.Fragile");
    }

    LogCapture log;
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();
    AssetStore assets;
};

TEST_F(ComponentFactoryTest, RegistrationRefusesTakenNamesAndRepeatedFields) {
    EXPECT_FALSE(ComponentFactory::Register<Sitter>("FactoryTest.Walker"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "[ComponentFactory] | Register | 'FactoryTest.Walker' is "
                                                       "already the name of another type; Sitter is not registered"));
    EXPECT_FALSE(ComponentFactory::Register<Sitter>(""));
    EXPECT_FALSE(ComponentFactory::Register<Walker>("FactoryTest.Twice",
                                                    {Field("pace", &Walker::pace), Field("pace", &Walker::pace)}));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[ComponentFactory] | Register | 'FactoryTest.Twice': the field 'pace' is listed twice"));
    // A repeated field refuses the whole registration, not just the second listing, so the name
    // stays unknown.
    EXPECT_EQ(ComponentFactory::Find("FactoryTest.Twice"), nullptr);
    // The refused attempt with Sitter left the first owner of the name in place.
    EXPECT_EQ(ComponentFactory::Find("FactoryTest.Walker")->Type(), std::type_index(typeid(Walker)));

    // The same type again replaces its table, in the entry already handed out.
    const reflect::ComponentType* walker = ComponentFactory::Find("FactoryTest.Walker");
    EXPECT_TRUE(ComponentFactory::Register<Walker>("FactoryTest.Walker",
                                                   {Field("pace", &Walker::pace), Field("lane", &Walker::lane)}));
    EXPECT_EQ(ComponentFactory::Find("FactoryTest.Walker"), walker);
    // Read through the pointer taken before the second registration, so callers that kept it see
    // the new fields too.
    EXPECT_THAT(walker->FieldNames(), ElementsAre("pace", "lane"));
}

TEST_F(ComponentFactoryTest, CreatesByNameOntoAnObject) {
    SceneObject& object = scenes.CreateObject("Track");
    Component* made = ComponentFactory::Create("FactoryTest.Runner", object);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(object.GetComponent<Runner>(), made);
    EXPECT_TRUE(made->IsActiveAndEnabled());

    EXPECT_EQ(ComponentFactory::Create("FactoryTest.Flier", object), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[ComponentFactory] | Create | unknown component type "
                                              "'FactoryTest.Flier' (is the registration of its layer called?)"));

    EXPECT_EQ(ComponentFactory::Create("FactoryTest.Fragile", object), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Exception,
                             "[ComponentFactory] | Create | 'FactoryTest.Fragile' | the constructor failed: no room"));
    // Just the Runner is left: the unknown name added nothing, and the constructor that threw left
    // no half-made component on the object.
    EXPECT_EQ(object.GetComponents<Component>().size(), 1u);
}

TEST_F(ComponentFactoryTest, SetsGoodFieldsAndReportsEveryBadOne) {
    // The asset must be in the store under this name before SetFields runs, as the field "lane" is
    // given by name and checked against this very object.
    LaneAsset& lane = assets.GetOrCreate<LaneAsset>("Lane.Left");
    SceneObject& root = scenes.CreateObject("Track");
    SceneObject& feet = root.CreateChild("Feet");
    auto& runner = root.AddComponent<Runner>();
    const reflect::ComponentType* type = ComponentFactory::Find("FactoryTest.Runner");
    // Asset names such as "Lane.Left" are found in the store and paths such as "Feet" below the
    // root object.
    const reflect::FieldContext context{assets, root};

    std::vector<FieldError> errors;
    // The whole number 3 is accepted for the float field pace.
    EXPECT_TRUE(type->SetFields(runner, {{"pace", 3}, {"lane", "Lane.Left"}, {"feet", "Feet"}, {"laps", 4}}, context,
                                errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(runner.pace, 3.0f);  // a base class's field
    EXPECT_EQ(runner.lane, &lane);
    EXPECT_EQ(runner.feet, &feet.GetTransform());
    EXPECT_EQ(runner.laps, 4);

    // Three of the four entries are bad in different ways: a string for a number, a path that
    // leads to no object, and a field the table does not list.
    EXPECT_FALSE(type->SetFields(runner, {{"pace", "slow"}, {"lane", nullptr}, {"feet", "Hands"}, {"speed", 1}},
                                 context, errors));
    EXPECT_EQ(runner.lane, nullptr);  // null clears, and the bad fields do not stop it
    // The order is that of the keys, not of the list above: a nlohmann::json object keeps its keys
    // sorted, so feet comes before pace and speed.
    EXPECT_THAT(errors, ElementsAre(::testing::Field(&FieldError::path, "feet"),
                                    ::testing::Field(&FieldError::path, "pace"),
                                    ::testing::Field(&FieldError::path, "speed")));
    EXPECT_EQ(errors[1].message, "Error converting value \"slow\" to type 'float'");
    EXPECT_EQ(errors[2].message, "FactoryTest.Runner has no field 'speed'");

    // A component of another type is not touched.
    errors.clear();
    auto& walker = root.AddComponent<Walker>();
    // A Walker does have a pace, yet the table is Runner's and would reach for laps, which a
    // Walker lacks. The type is therefore checked for the component as a whole: one error, and
    // pace keeps its default of 1.
    EXPECT_FALSE(type->SetFields(walker, {{"pace", 2}}, context, errors));
    EXPECT_EQ(walker.pace, 1.0f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, "the component is a Walker, not a FactoryTest.Runner");
}

// Filling fields from objects needs to tell object fields from values (a path is a valid string).
TEST_F(ComponentFactoryTest, TellsWhatEachFieldRefersTo) {
    // Single pointers and vectors of both assets and scene objects, beside a plain string, so that
    // each kind of field has an example.
    struct Holder : Component {
        std::string label;
        LaneAsset* lane = nullptr;
        std::vector<LaneAsset*> lanes;
        Transform* feet = nullptr;
        Walker* walker = nullptr;
        std::vector<SceneObject*> rows;
    };
    ComponentFactory::Register<Holder>(
        "FactoryTest.Holder", {Field("label", &Holder::label), Field("lane", &Holder::lane),
                               Field("lanes", &Holder::lanes), Field("feet", &Holder::feet),
                               Field("walker", &Holder::walker), Field("rows", &Holder::rows)});
    const reflect::ComponentType* type = ComponentFactory::Find("FactoryTest.Holder");
    ASSERT_NE(type, nullptr);
    using reflect::FieldKind;
    EXPECT_EQ(type->KindOf("label"), FieldKind::Value);
    EXPECT_EQ(type->KindOf("lane"), FieldKind::Asset);
    // A list of assets has the same kind as a single asset, while a list of scene objects has a
    // kind of its own, ObjectList.
    EXPECT_EQ(type->KindOf("lanes"), FieldKind::Asset);
    EXPECT_EQ(type->KindOf("feet"), FieldKind::Object);
    EXPECT_EQ(type->KindOf("walker"), FieldKind::Object);
    EXPECT_EQ(type->KindOf("rows"), FieldKind::ObjectList);
    // An unlisted field gives an empty optional, so callers can tell it from a plain value.
    EXPECT_EQ(type->KindOf("nothing"), std::nullopt);
    // A base class's table keeps its kinds.
    EXPECT_EQ(ComponentFactory::Find("FactoryTest.Runner")->KindOf("feet"), FieldKind::Object);
}

}  // namespace
}  // namespace bopper
