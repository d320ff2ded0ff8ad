// Templates: a nested template becomes a scene tree with its transforms, flags, fields, asset and
// object references in place before Awake; broken documents leave nothing behind and say where.
#include "engine/resources/Templates.h"

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/resources/Resources.h"
#include "engine/storage/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

namespace bopper {
namespace {

using ::testing::ElementsAre;

// Has no data of its own: the tests compare its address, and its type name appears in the error
// for an asset of the wrong type.
class ScoreAsset : public Asset {
public:
    std::string_view TypeName() const override { return "ScoreAsset"; }
};

// Stored under the name "Label" so that a score field can name an asset that exists but has
// another type.
class LabelAsset : public Asset {
public:
    std::string_view TypeName() const override { return "LabelAsset"; }
};

enum class Facing { Left = 0, Right = 1 };

// Global because the factory makes the components, which leaves the tests no way to hand them a
// list. It outlives each test, so the fixture empties it first.
std::vector<std::string> awakes;  // "<object>.<type>" for every Awake, in order

// Serves as the target of Mover's partner reference and, placed on several objects, shows the
// order in which they wake.
class Probe : public Component {
public:
    std::string note;
    bool flag = false;

    std::int32_t Secret() const { return _secret; }
    // From a member, so that the table reaches the private field.
    static void RegisterType() {
        // The first string is the name a document gives under "type", and each Field ties a key
        // under "fields" to a member. A key outside such a table is an error at Instantiate.
        reflect::ComponentFactory::Register<Probe>(
            "TemplatesTest.Probe",
            {reflect::Field("note", &Probe::note), reflect::Field("flag", &Probe::flag),
             reflect::Field("_secret", &Probe::_secret)});
    }

protected:
    void Awake() override { awakes.push_back(GetSceneObject().Name() + ".Probe"); }

private:
    std::int32_t _secret = 0;
};

// Has a field of each kind the tests set from a document: plain values, an enum, a vector, lists,
// assets and references to objects. The "AtAwake" members are not registered, so a document cannot
// set them; Awake copies into them what it finds.
class Mover : public Component {
public:
    float speed = 1;
    std::int32_t steps = 0;
    std::string label = "none";
    Facing facing = Facing::Left;
    Vector3 offset{};
    std::vector<std::int32_t> lanes;
    // The document must give exactly two values; the ShortArray case gives one and is refused.
    std::array<std::string, 2> tags;
    // The document gives the asset's name, and the pointer is looked up in the AssetStore passed
    // to Instantiate, so the component does not own the asset.
    ScoreAsset* score = nullptr;
    std::vector<ScoreAsset*> scores;
    // The document gives a path below the template's root, "" for the root itself, and the pointer
    // type picks what is taken from that object: the SceneObject, its Transform or a component of
    // that type.
    Mover* self = nullptr;
    SceneObject* body = nullptr;
    Transform* hand = nullptr;
    Probe* partner = nullptr;

    // What Awake found.
    float speedAtAwake = 0;
    ScoreAsset* scoreAtAwake = nullptr;
    std::string partnerNoteAtAwake;
    Vector3 handPositionAtAwake{};

    static void RegisterType() {
        using reflect::Field;
        reflect::ComponentFactory::Register<Mover>(
            "TemplatesTest.Mover",
            {Field("speed", &Mover::speed), Field("steps", &Mover::steps), Field("label", &Mover::label),
             Field("facing", &Mover::facing), Field("offset", &Mover::offset), Field("lanes", &Mover::lanes),
             Field("tags", &Mover::tags), Field("score", &Mover::score), Field("scores", &Mover::scores),
             Field("self", &Mover::self), Field("body", &Mover::body), Field("hand", &Mover::hand),
             Field("partner", &Mover::partner)});
    }

protected:
    void Awake() override {
        awakes.push_back(GetSceneObject().Name() + ".Mover");
        // Copies are needed because a check after Instantiate could not tell a field set before
        // Awake from one set after it.
        speedAtAwake = speed;
        scoreAtAwake = score;
        // partner and hand sit on other objects, so these reads also show that the rest of the
        // tree was filled in before the first Awake.
        if (partner) partnerNoteAtAwake = partner->note;
        if (hand) handPositionAtAwake = hand->localPosition;
    }
};

class TemplatesTest : public ::testing::Test {
protected:
    TemplatesTest() {
        // The list is shared by the tests in this file, so leftovers of an earlier test go first.
        // The two registrations below run again for each test, so registering a known name again
        // has to be accepted.
        awakes.clear();
        Mover::RegisterType();
        Probe::RegisterType();
        resources.AddRoot(broken.Path());
        resources.AddRoot(std::filesystem::path(BOPPER_FIXTURES) / "templates");
        playerScore = &assets.GetOrCreate<ScoreAsset>("Score.Player");
        opponentScore = &assets.GetOrCreate<ScoreAsset>("Score.Opponent");
        assets.GetOrCreate<LabelAsset>("Label");
    }

    // Writes `document` as the template "Broken/<name>".
    std::string WriteBroken(const std::string& name, const std::string& document) {
        // It is no error when the folder exists already, which lets one test write many documents.
        // The temporary stream closes at the end of its statement, so the file is complete before
        // it is loaded.
        std::filesystem::create_directories(broken.Path() / "Broken");
        std::ofstream(broken.Path() / "Broken" / (name + ".json")) << document;
        return "Broken/" + name;
    }

    // Declared first, so it captures messages from the construction of the other members and is
    // destroyed last.
    LogCapture log;
    TemporaryFolder broken{"bopper-templates"};
    Resources resources;
    // Templates is built from resources, as the engine below is from platform, so these members
    // must stay in this order.
    Templates templates{resources};
    AssetStore assets;
    HeadlessPlatform platform;
    Engine engine{platform};
    SceneManager& scenes = engine.GetSceneManager();
    ScoreAsset* playerScore = nullptr;
    ScoreAsset* opponentScore = nullptr;
};

TEST_F(TemplatesTest, BuildsTheHierarchyWithTransformsAndFlags) {
    SceneObject* duelist = templates.Instantiate("Rigs/Duelist", scenes, nullptr, assets);
    ASSERT_NE(duelist, nullptr);
    EXPECT_EQ(duelist->Name(), "Duelist");
    EXPECT_EQ(duelist->Parent(), nullptr);
    EXPECT_TRUE(duelist->IsActiveInHierarchy());
    const Transform& t = duelist->GetTransform();
    EXPECT_EQ(t.localPosition, (Vector3{-4, 1.5f, 0}));
    EXPECT_EQ(t.localRotation, (Vector3{0, 180, 0}));
    EXPECT_EQ(t.localScale, (Vector3{2, 2, 1}));

    ASSERT_EQ(duelist->Children().size(), 2u);
    SceneObject* body = duelist->Children()[0];
    SceneObject* shadow = duelist->Children()[1];
    EXPECT_EQ(body->Name(), "Body");
    EXPECT_EQ(shadow->Name(), "Shadow");
    SceneObject* hand = duelist->FindChild("Body/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->Parent(), body);
    EXPECT_EQ(body->GetTransform().localScale, (Vector3{1, 1, 1}));  // left out: the defaults
    EXPECT_EQ(hand->GetTransform().localPosition, (Vector3{0.5f, 0, 0}));
    EXPECT_EQ(hand->GetTransform().localScale, (Vector3{0.5f, 0.5f, 0.5f}));

    // The flag on an object and the flag on a component are separate: Shadow is inactive itself,
    // while Body is active with a disabled Probe.
    EXPECT_FALSE(shadow->IsActiveSelf());
    EXPECT_TRUE(hand->IsActiveInHierarchy());
    EXPECT_FALSE(body->GetComponent<Probe>()->IsEnabled());
    EXPECT_TRUE(hand->GetComponent<Probe>()->IsActiveAndEnabled());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(TemplatesTest, SetsValueAssetAndObjectFields) {
    SceneObject* duelist = templates.Instantiate("Rigs/Duelist", scenes, nullptr, assets);
    ASSERT_NE(duelist, nullptr);
    Mover* mover = duelist->GetComponent<Mover>();
    ASSERT_NE(mover, nullptr);
    SceneObject* hand = duelist->FindChild("Body/Hand");

    EXPECT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->steps, 3);
    EXPECT_EQ(mover->label, "hero");
    EXPECT_EQ(mover->facing, Facing::Right);
    EXPECT_EQ(mover->offset, (Vector3{1, 2, 3}));
    EXPECT_THAT(mover->lanes, ElementsAre(0, 2));
    EXPECT_THAT(mover->tags, ElementsAre("left", "right"));
    EXPECT_EQ(mover->score, playerScore);
    // A null entry keeps its place in the list instead of being dropped, so the opponent's score
    // stays at index 2.
    EXPECT_THAT(mover->scores, ElementsAre(playerScore, nullptr, opponentScore));
    EXPECT_EQ(mover->self, mover);
    EXPECT_EQ(mover->body, duelist->FindChild("Body"));
    EXPECT_EQ(mover->hand, &hand->GetTransform());
    EXPECT_EQ(mover->partner, hand->GetComponent<Probe>());

    Probe* handProbe = hand->GetComponent<Probe>();
    EXPECT_EQ(handProbe->note, "hand");
    EXPECT_TRUE(handProbe->flag);
    EXPECT_EQ(handProbe->Secret(), 7);
    EXPECT_EQ(duelist->FindChild("Body")->GetComponent<Probe>()->note, "body");
}

TEST_F(TemplatesTest, AwakeSeesEveryFieldOfTheInstance) {
    SceneObject* duelist = templates.Instantiate("Rigs/Duelist", scenes, nullptr, assets);
    ASSERT_NE(duelist, nullptr);
    // Body's Probe is in the list below although it is disabled: waking depends on the object
    // being active and not on the component's own flag.
    Mover* mover = duelist->GetComponent<Mover>();
    // The root wakes first, while its children's components are not awake yet: their fields are
    // set all the same. The inactive shadow sleeps.
    EXPECT_THAT(awakes, ElementsAre("Duelist.Mover", "Body.Probe", "Hand.Probe"));
    EXPECT_EQ(mover->speedAtAwake, 2.5f);
    EXPECT_EQ(mover->scoreAtAwake, playerScore);
    // Hand's Probe wakes third, yet its note is already there when the root wakes first.
    EXPECT_EQ(mover->partnerNoteAtAwake, "hand");
    EXPECT_EQ(mover->handPositionAtAwake, (Vector3{0.5f, 0, 0}));

    awakes.clear();
    duelist->FindChild("Shadow")->SetActive(true);
    EXPECT_THAT(awakes, ElementsAre("Shadow.Probe"));
    EXPECT_EQ(duelist->FindChild("Shadow")->GetComponent<Probe>()->note, "shadow");
}

TEST_F(TemplatesTest, UnderAnInactiveParentAwakeWaitsForTheParent) {
    SceneObject& lane = scenes.CreateObject("Lane");
    // Must come before Instantiate, since an active parent would let the new objects wake at once.
    lane.SetActive(false);
    SceneObject* duelist = templates.Instantiate("Rigs/Duelist", scenes, &lane, assets);
    ASSERT_NE(duelist, nullptr);
    EXPECT_EQ(duelist->Parent(), &lane);
    // The instance keeps its own flag; only the parent holds it back, so switching the parent on
    // is enough to wake it.
    EXPECT_TRUE(duelist->IsActiveSelf());
    EXPECT_FALSE(duelist->IsActiveInHierarchy());
    EXPECT_TRUE(awakes.empty());

    lane.SetActive(true);
    EXPECT_THAT(awakes, ElementsAre("Duelist.Mover", "Body.Probe", "Hand.Probe"));
    EXPECT_EQ(duelist->GetComponent<Mover>()->speedAtAwake, 2.5f);
}

TEST_F(TemplatesTest, ParsesOnceAndMakesIndependentInstances) {
    const ObjectTemplate* first = templates.Load("Rigs/Duelist");
    ASSERT_NE(first, nullptr);
    // The same address means the second Load took the cached template instead of parsing again.
    EXPECT_EQ(templates.Load("Rigs/Duelist"), first);
    EXPECT_TRUE(templates.IsCached("Rigs/Duelist"));
    EXPECT_EQ(first->Name(), "Duelist");
    EXPECT_EQ(first->ObjectCount(), 4u);

    // Both ways in are used, by template and by path, and both must build from the one cached
    // document.
    SceneObject* a = templates.Instantiate(*first, scenes, nullptr, assets);
    SceneObject* b = templates.Instantiate("Rigs/Duelist", scenes, nullptr, assets);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a, b);
    // Each instance's object fields point into its own tree.
    EXPECT_EQ(a->GetComponent<Mover>()->hand, &a->FindChild("Body/Hand")->GetTransform());
    EXPECT_EQ(b->GetComponent<Mover>()->hand, &b->FindChild("Body/Hand")->GetTransform());
    // Growing a's list must leave b's alone, which would fail if instances shared storage.
    a->GetComponent<Mover>()->lanes.push_back(3);
    EXPECT_THAT(b->GetComponent<Mover>()->lanes, ElementsAre(0, 2));

    templates.Clear();
    EXPECT_FALSE(templates.IsCached("Rigs/Duelist"));
    EXPECT_EQ(templates.CachedCount(), 0u);
}

TEST_F(TemplatesTest, RootNameDefaultsToTheLastPartOfThePath) {
    // The root has no name here and takes "Unnamed" from "Broken/Unnamed"; a child without a name
    // is an error instead, as ChildWithoutName shows.
    const std::string path = WriteBroken("Unnamed", R"({"children": [{"name": "Child"}]})");
    SceneObject* made = templates.Instantiate(path, scenes, nullptr, assets);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Unnamed");
}

// name also becomes the file name and the trace text. line may stop early, as it is looked for as
// part of the message.
struct BrokenCase {
    const char* name;
    const char* document;  // null: no such file
    const char* line;      // the error after "[Templates] | "; {path} stands for the resource path
};

TEST_F(TemplatesTest, BrokenTemplatesLeaveNothingAndNameWhereTheyBreak) {
    // Children in children, deeper than a document may nest.
    std::string deep;
    // Each child adds two levels, its object and its "children" array, so 200 of them make 400,
    // above the limit of 256.
    for (int i = 0; i < 200; ++i) deep += R"({"name": "c", "children": [)";
    for (int i = 0; i < 200; ++i) deep += "]}";
    // The error quotes at most 60 characters of the value: a quote mark, 56 letters and three
    // dots.
    const std::string longValue = R"({"active": ")" + std::string(4000000, 'a') + "\"}";
    const std::string longValueLine =
        "Load | {path} | $.active | expected true or false, found \"" + std::string(56, 'a') + "...";
    // The first word tells the stage. Load finds bad syntax and wrong structure, such as an
    // unknown key, while Instantiate finds what depends on registered types and the given assets.
    // 1e39 passes Load because it fits a double, but a float ends near 3.4e38, so it fails at
    // Instantiate; 1e400 fits neither and stops at Load. The c_str pointers need the strings above
    // to outlive the array.
    const BrokenCase cases[] = {
        {"Missing", nullptr, "Load | {path} | no template at this resource path"},
        {"NotJson", R"({"name": "Rig",)", "Load | {path} | not valid JSON: [json.exception.parse_error.101]"},
        {"NumberBeyondADouble", R"({"transform": {"position": [1e400, 0, 0]}})",
         "Load | {path} | not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e400'"},
        {"NotAnObject", "[1]", "Load | {path} | $ | expected an object, found [1]"},
        {"UnknownKey", R"({"chidren": []})",
         "Load | {path} | $.chidren | unknown key 'chidren' (known: name, active, transform, components, children)"},
        {"ActiveNotBool", R"({"active": "yes"})", R"(Load | {path} | $.active | expected true or false, found "yes")"},
        {"ShortPosition", R"({"transform": {"position": [1, 2]}})",
         "Load | {path} | $.transform.position | expected [x, y, z] numbers, found [1,2]"},
        {"ChildWithoutName", R"({"children": [{"name": "A"}, {}]})",
         "Load | {path} | $.children[1].name | a child object needs a name"},
        {"NameWithSlash", R"({"children": [{"name": "A/B"}]})",
         "Load | {path} | $.children[0].name | the name 'A/B' contains '/'"},
        {"ComponentWithoutType", R"({"components": [{"fields": {}}]})",
         "Load | {path} | $.components[0].type | a component needs a type"},
        {"FieldsNotObject", R"({"components": [{"type": "TemplatesTest.Probe", "fields": [1]}]})",
         "Load | {path} | $.components[0].fields | expected an object of field values, found [1]"},
        {"UnknownType", R"({"children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "Instantiate | {path} | $.children[0].components[0].type | unknown component type 'Nope' (is the "
         "registration of its layer called?)"},
        {"UnknownField", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"sped": 1}}]})",
         "Instantiate | {path} | $.components[0].fields.sped | TemplatesTest.Mover has no field 'sped'"},
        {"WrongType", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"speed": "fast"}}]})",
         R"(Instantiate | {path} | $.components[0].fields.speed | Error converting value "fast" to type 'float')"},
        {"WrongElement", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"lanes": [0, "x"]}}]})",
         R"(Instantiate | {path} | $.components[0].fields.lanes[1] | Error converting value "x" to type 'int')"},
        {"ShortVector", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"offset": [1, 2]}}]})",
         "Instantiate | {path} | $.components[0].fields.offset | Error converting value [1,2] to type 'Vector3'"},
        {"ShortArray", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"tags": ["a"]}}]})",
         "Instantiate | {path} | $.components[0].fields.tags | expected a list of 2 values, found 1"},
        {"UnknownAsset", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"score": "Nobody"}}]})",
         "Instantiate | {path} | $.components[0].fields.score | no asset named 'Nobody'"},
        {"AssetOfAnotherType", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"score": "Label"}}]})",
         "Instantiate | {path} | $.components[0].fields.score | the asset 'Label' is a LabelAsset, not a ScoreAsset"},
        {"AssetNameNotString", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"score": 5}}]})",
         "Instantiate | {path} | $.components[0].fields.score | Error converting value 5 to type 'asset name'"},
        {"UnknownAssetInList",
         R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"scores": ["Score.Player", "Nobody"]}}]})",
         "Instantiate | {path} | $.components[0].fields.scores[1] | no asset named 'Nobody'"},
        {"UnknownObjectPath",
         R"({"name": "Rig", "children": [{"name": "Body"}],
             "components": [{"type": "TemplatesTest.Mover", "fields": {"hand": "Body/Foot"}}]})",
         "Instantiate | {path} | $.components[0].fields.hand | no object 'Body/Foot' below the root 'Rig'"},
        {"ObjectWithoutTheComponent", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"partner": ""}}]})",
         "Instantiate | {path} | $.components[0].fields.partner | the root object has no Probe"},
        {"TooDeep", deep.c_str(), "Load | {path} | not valid JSON: the document nests deeper than 256 levels"},
        {"FloatOutOfRange", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"speed": -1e39}}]})",
         "Instantiate | {path} | $.components[0].fields.speed | The number -1e+39 is outside the range of type 'float'"},
        {"VectorOutOfRange", R"({"components": [{"type": "TemplatesTest.Mover", "fields": {"offset": [0, 1e39, 0]}}]})",
         "Instantiate | {path} | $.components[0].fields.offset[1] | The number 1e+39 is outside the range"},
        {"NumberTooBig", R"({"transform": {"position": [0, 1e999, 0]}})", "Load | {path} | not valid JSON: "},
        {"LongBadValue", longValue.c_str(), longValueLine.c_str()},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        awakes.clear();
        // A null document writes no file, so the path leads nowhere.
        const std::string path = c.document ? WriteBroken(c.name, c.document) : std::string("Broken/") + c.name;
        const std::size_t objectsBefore = scenes.ActiveScene().ObjectCount();

        EXPECT_EQ(templates.Instantiate(path, scenes, nullptr, assets), nullptr);

        std::string line = std::string("[Templates] | ") + c.line;
        // 6 is the length of "{path}". Each line must contain it, or replace would throw on the
        // failed find. NotJson thus looks for a message starting "[Templates] | Load |
        // 'Broken/NotJson' | not valid JSON:".
        line.replace(line.find("{path}"), 6, "'" + path + "'");
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, line)) << "expected: " << line;
        EXPECT_EQ(scenes.ActiveScene().ObjectCount(), objectsBefore);
        EXPECT_TRUE(awakes.empty());
        // A document that failed to load is tried again next time; one that failed to instantiate
        // stays parsed (its types, fields and assets may be registered by then).
        EXPECT_EQ(templates.IsCached(path), std::string_view(c.line).starts_with("Instantiate"));
        EXPECT_EQ(log.Count(LogLevel::Exception), 0);
    }
}

TEST_F(TemplatesTest, EveryProblemIsReportedBeforeTheInstanceIsDropped) {
    const std::string path = WriteBroken("TwoProblems", R"({
        "components": [{"type": "TemplatesTest.Mover", "fields": {"speed": "fast", "score": "Nobody"}}],
        "children": [{"name": "A", "components": [{"type": "TemplatesTest.Probe", "fields": {"note": "fine"}}]}]
    })");
    EXPECT_EQ(templates.Instantiate(path, scenes, nullptr, assets), nullptr);
    // Three errors: the bad speed, the unknown asset and the closing line that counts them as two.
    // The first problem does not end the work, so one run shows both.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "[Templates] | Instantiate | '" + path + "' | not instantiated: 2 errors"));
    EXPECT_TRUE(awakes.empty());
    // The document itself is fine: it stays cached, and fails the same way with the same assets.
    EXPECT_TRUE(templates.IsCached(path));
}

TEST_F(TemplatesTest, ADestroyedParentIsRefused) {
    SceneObject& parent = scenes.CreateObject("Gone");
    scenes.Destroy(parent);
    // Counted after Destroy, so the comparison below covers only the refused Instantiate.
    const std::size_t objectsBefore = scenes.ActiveScene().ObjectCount();
    // The parent is passed by address after Destroy, so it must still be readable for its name to
    // reach the message.
    EXPECT_EQ(templates.Instantiate("Rigs/Duelist", scenes, &parent, assets), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "[Templates] | Instantiate | 'Rigs/Duelist' | the parent 'Gone' is destroyed"));
    EXPECT_EQ(scenes.ActiveScene().ObjectCount(), objectsBefore);
}

}  // namespace
}  // namespace bopper
