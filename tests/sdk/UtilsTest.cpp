// Utils: marked types found in registration order and cached, classes found by name, long text
// cut on character boundaries, the shared folder kept inside the data folder, asset paths kept
// inside the asset root, and pictures fitted to their parent.
#include "sdk/Utils.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace Corvane::QuorumSDK::Core {

// The engine's types, unqualified in these tests.
using namespace bopper;
namespace {

// Fills the process-wide type registry with a few empty types in three modules, then checks how
// marker searches, the per-marker cache and lookups by name answer from it. The registry and the
// cache outlive a single test, so the fixture empties both before and after each one. The later
// tests need no registry: they check name shortening, text cutting, path building and picture
// fitting, mostly with tables of inputs and expected results. The shared-folder and resize cases
// also need a live engine.
struct ServiceMarker : Marker {
    int order = 0;
    explicit ServiceMarker(int o = 0) : order(o) {}
};
struct SpecialServiceMarker : ServiceMarker {};
struct OtherMarker : Marker {};

struct A {};
struct B {};
struct C {};
struct Derived {};
struct Elsewhere {};
struct SdkOwn {};

class UtilsTest : public ::testing::Test {
protected:
    // Registration order matters here, since the searches below expect their results in exactly
    // this order.
    void SetUp() override {
        TypeRegistry::Instance().Clear();
        Utils::ClearCache();
        auto& r = TypeRegistry::Instance();
        r.Register<SdkOwn>("Corvane.QuorumSDK.Core", "Corvane::QuorumSDK::Core::SdkOwn", {std::make_shared<ServiceMarker>(1)});
        r.Register<A>("bopper_game", "bopper::A", {std::make_shared<ServiceMarker>(2)});
        r.Register<B>("bopper_game", "bopper::B", {std::make_shared<OtherMarker>()});
        // The returned entry is kept because the next line passes its address as the base of
        // Derived, so C has to be registered first.
        const TypeInfo& c = r.Register<C>("bopper_game", "bopper::C", {std::make_shared<SpecialServiceMarker>()});
        r.Register<Derived>("bopper_game", "bopper::Derived", {}, &c);
        r.Register<Elsewhere>("bopper_tools", "bopper::Elsewhere", {std::make_shared<ServiceMarker>()});
        r.Register<A>("bopper_tools", "bopper::A", {});  // again: the first entry stays
    }
    // Without this, entries and cached lists would leak into whichever test runs next in the same
    // process.
    void TearDown() override {
        TypeRegistry::Instance().Clear();
        Utils::ClearCache();
    }

    // Turns entries into full names so that a failed comparison prints readable text instead of
    // pointers.
    static std::vector<std::string> Names(const std::vector<const TypeInfo*>& types) {
        std::vector<std::string> out;
        for (const TypeInfo* t : types) out.push_back(t->fullName);
        return out;
    }
};

TEST_F(UtilsTest, MarkedTypesOfTheGameAndTheSdkModulesComeInRegistrationOrder) {
    // The search covers the SDK module as well as the named one. C matches through a marker
    // derived from ServiceMarker, and Derived through its base C. C's marker has order 0 yet comes
    // third, so the order field does not sort the result.
    EXPECT_EQ(Names(Utils::FindTypesWithAttribute<ServiceMarker>("bopper_game")),
              (std::vector<std::string>{"Corvane::QuorumSDK::Core::SdkOwn", "bopper::A", "bopper::C", "bopper::Derived"}));
    EXPECT_EQ(Names(Utils::FindTypesWithAttribute<OtherMarker>("bopper_game")), (std::vector<std::string>{"bopper::B"}));
    EXPECT_EQ(Names(Utils::FindTypesWithAttribute<ServiceMarker>("bopper_tools")),
              (std::vector<std::string>{"Corvane::QuorumSDK::Core::SdkOwn", "bopper::Elsewhere"}));
    // Derived was registered with no markers of its own, so it must answer with the very marker
    // held by C.
    EXPECT_EQ(TypeRegistry::Instance().Find<Derived>()->GetMarker<ServiceMarker>(),
              TypeRegistry::Instance().Find<C>()->GetMarker<ServiceMarker>());
}

TEST_F(UtilsTest, TheCacheAnswersWhenAskedAndIsReplacedByAddCacheType) {
    const TypeInfo* b = TypeRegistry::Instance().Find<B>();
    // B carries only OtherMarker, so a ServiceMarker search that returns it can only have read the
    // cache.
    Utils::AddCacheType<ServiceMarker>({b});
    EXPECT_EQ(Names(Utils::FindTypesWithAttribute<ServiceMarker>("bopper_game", true)), (std::vector<std::string>{"bopper::B"}));
    // Passing false goes past the cached single entry to the registry, which finds four.
    EXPECT_EQ(Utils::FindTypesWithAttribute<ServiceMarker>("bopper_game", false).size(), 4u);
    // An empty list replaces the old one and counts as a cached answer, not as a miss that would
    // trigger a new search.
    Utils::AddCacheType<ServiceMarker>({});
    EXPECT_TRUE(Utils::FindTypesWithAttribute<ServiceMarker>("bopper_game", true).empty());
}

TEST_F(UtilsTest, PrintDerrivedTypeLogsTheCallThatCachesWhatIsFound) {
    LogCapture log;
    // Nothing is cached for OtherMarker yet, so the printed list comes from the registry and holds
    // just B.
    Utils::PrintDerrivedType<OtherMarker>();
    // Only two of the four ServiceMarker matches are cached, and the second message lists just
    // those two, so a cached list takes precedence.
    Utils::AddCacheType<ServiceMarker>({TypeRegistry::Instance().Find<A>(), TypeRegistry::Instance().Find<C>()});
    Utils::PrintDerrivedType<ServiceMarker>();
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // The expected text includes the marker's namespace and the spelling of the anonymous one, so
    // moving or renaming the marker changes it.
    EXPECT_EQ(lines[0].message, "Corvane.QuorumSDK.Core.Utils.AddCacheType<Corvane::QuorumSDK::Core::(anonymous namespace)::OtherMarker>\n(\ttypeof(bopper::B)\n);\n\n");
    EXPECT_EQ(lines[1].message,
              "Corvane.QuorumSDK.Core.Utils.AddCacheType<Corvane::QuorumSDK::Core::(anonymous namespace)::ServiceMarker>\n(\ttypeof(bopper::A)"
              ",\n\ttypeof(bopper::C)\n);\n\n");
}

TEST_F(UtilsTest, FindClassLooksInTheNamedModuleOrTheSdkFirst) {
    // An empty module name still reaches a game type. The second registration of A did not replace
    // the first, so both lookups give one entry.
    EXPECT_EQ(Utils::FindClass("", "bopper::A"), TypeRegistry::Instance().Find<A>());
    EXPECT_EQ(Utils::FindClass("bopper_game", "bopper::C"), TypeRegistry::Instance().Find<C>());
    // C exists, but in another module, and naming a module does not fall back to the game's.
    EXPECT_EQ(Utils::FindClass("bopper_tools", "bopper::C"), nullptr);
    EXPECT_EQ(Utils::FindClass("", "Corvane::QuorumSDK::Core::SdkOwn"), TypeRegistry::Instance().Find<SdkOwn>());
    EXPECT_EQ(Utils::FindClass("", "Nothing"), nullptr);
}

// Only a "::" outside angle brackets separates parts: in the Holder case the cut falls after "a",
// and those inside the arguments are left alone.
TEST(UtilsTypeNameTest, AShortNameIsTheLastPartOutsideTemplateArguments) {
    for (const auto& [full, shortName] : std::vector<std::pair<std::string, std::string>>{
             {"Corvane::QuorumSDK::Core::Bootstrap", "Bootstrap"},
             {"Bootstrap", "Bootstrap"},
             {"a::(anonymous namespace)::Plain<1>", "Plain<1>"},
             {"a::Holder<b::Inner, c::Other<d::X>>", "Holder<b::Inner, c::Other<d::X>>"},
             {"", ""}})
        EXPECT_EQ(Utils::ShortTypeName(full), shortName) << full;
}

TEST(UtilsTextTest, LongTextIsCutToSeventeenCharactersAndAnEllipsis) {
    struct Case {
        std::string input, expected;
    };
    // Up to 20 characters pass unchanged; 21 become 17 plus three dots, which is 20 again. In the
    // last row, 16 letters and the stray byte make 17. Its literals are split because a hex escape
    // would otherwise swallow the letters b to f that follow.
    const Case cases[] = {
        {"", ""},
        {"12345678901234567890", "12345678901234567890"},
        {"123456789012345678901", "12345678901234567..."},
        {std::string(40, 'x'), std::string(17, 'x') + "..."},
        // Characters, not bytes: 20 two-byte letters stay whole; 21 are cut after the 17th.
        {"éééééééééééééééééééé", "éééééééééééééééééééé"},
        {"ééééééééééééééééééééé", "ééééééééééééééééé..."},
        {"日本語のテキストはここで切られてしまうのですか", "日本語のテキストはここで切られてし..."},
        {"🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵", "🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵🎵..."},
        // A stray byte counts as one character.
        {std::string(16, 'a') + "\xff" + "bcdefgh", std::string(16, 'a') + "\xff" + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::TrimLongText(c.input), c.expected) << c.input;
}

TEST(UtilsPathTest, TheSharedFolderStaysInsideTheDataFolder) {
    LogCapture log;
    TemporaryFolder data("bopper-sdk");
    Engine engine;
    // The call below receives only the id, so the data folder has to be set on the engine's
    // application first.
    engine.GetApplication().persistentDataPath = data.Path().string();
    const std::string folder = Utils::GetSharedFolderPath("group.one");
    EXPECT_EQ(folder, (data.Path() / "shared" / "group.one").string() + "/");
    // The test never makes this folder, so the call itself must have created it.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The explicit length 3 keeps the embedded zero byte; without it the string would end at "a",
    // a plausible id. "a..b" is refused too, although it names a single folder.
    for (const std::string& bad : {std::string(""), std::string("."), std::string(".."), std::string("../up"), std::string("a/b"),
                                   std::string("a\\b"), std::string("/abs"), std::string("a..b"), std::string("a\0b", 3)}) {
        // Clearing inside the loop ties the error to the id being tried, not to an earlier one.
        log.Clear();
        EXPECT_EQ(Utils::GetSharedFolderPath(bad), "") << bad;
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "refused the app-group id")) << bad;
    }
    // Even an id accepted above gives an empty path once there is no data folder to build on.
    engine.GetApplication().persistentDataPath.clear();
    EXPECT_EQ(Utils::GetSharedFolderPath("group.one"), "");
}

TEST(UtilsPathTest, AssetPathsStayInsideTheAssetRoot) {
    LogCapture log;
    EXPECT_EQ(Utils::GetStreamingAssetPathForWWW("configs/a.json", "/game/assets"), "/game/assets/configs/a.json");
    EXPECT_EQ(Utils::GetStreamingAssetPathForWWW("./a.json", "/game/assets"), "/game/assets/a.json");
    // The second path steps into "a", back to the root and then above it, so looking at its start
    // alone would not catch it.
    for (const char* bad : {"../secret", "a/../../b", "/etc/passwd"}) {
        EXPECT_EQ(Utils::GetStreamingAssetPathForWWW(bad, "/game/assets"), "") << bad;
    }
    // One error per refused path, and none from the two accepted ones.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(UtilsLayoutTest, APictureFitsItsParentKeepingItsAspect) {
    struct Case {
        Vector2 texture, parent;
        float angle, padding;
        Vector2 expected;
    };
    // The smaller of the two side ratios sets the scale, then padding takes its fraction off. For
    // 1000x500 in 400x400 that is 0.4, giving 400x200, and 0.1 padding leaves 360x180. At 90
    // degrees an 800x200 parent counts as 200x800, so 1000x100 scales by 0.2 to 200x20. The 270.2
    // row shows that a near quarter turn is treated as one.
    const Case cases[] = {
        {{1000, 500}, {400, 400}, 0, 0.1f, {360, 180}},
        {{500, 1000}, {400, 400}, 0, 0.1f, {180, 360}},
        {{100, 100}, {800, 200}, 0, 0.0f, {200, 200}},
        // Turned by 90° (or 270°, or -90°), the parent is fitted turned.
        {{100, 100}, {800, 200}, 90, 0.0f, {200, 200}},
        {{1000, 100}, {800, 200}, 90, 0.0f, {200, 20}},
        {{1000, 100}, {800, 200}, 270.2f, 0.0f, {200, 20}},
        {{1000, 100}, {800, 200}, -90, 0.0f, {200, 20}},
        {{1000, 100}, {800, 200}, 180, 0.0f, {800, 80}},
    };
    for (const Case& c : cases) {
        const Vector2 got = Utils::FitToParent(c.texture, c.parent, c.angle, c.padding);
        // A small tolerance is needed because 0.1 has no exact float value.
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    }
}

TEST(UtilsLayoutTest, ResizeRawImgToParentSetsTheSizeOrClearsItWithoutAPicture) {
    Engine engine;
    SceneManager& scenes = engine.GetSceneManager();
    SceneObject& parent = scenes.CreateObject("Frame");
    parent.AddComponent<RectTransform>().sizeDelta = {400, 400};
    SceneObject& picture = scenes.CreateObject("Picture");
    picture.SetParent(&parent);
    auto& rect = picture.AddComponent<RectTransform>();
    auto& image = picture.AddComponent<Image>();
    const Sprite sprite("wide", "wide", Rect{0, 0, 1000, 500});
    image.sprite = &sprite;
    // The fitted size is both returned and written to the picture's rectangle, so one side is
    // checked in each place.
    const Vector2 size = Utils::ResizeRawImgToParent(image, 0.1f);
    EXPECT_NEAR(size.x, 360.0f, 1e-3f);
    EXPECT_NEAR(rect.sizeDelta.y, 180.0f, 1e-3f);

    // With no sprite there is no aspect to keep, so the returned size and the rectangle both drop
    // to zero.
    image.sprite = nullptr;
    EXPECT_EQ(Utils::ResizeRawImgToParent(image, 0.1f).x, 0.0f);
    EXPECT_EQ(rect.sizeDelta.y, 0.0f);

    // Without a parent rectangle the size stays.
    picture.SetParent(nullptr);
    image.sprite = &sprite;
    // 50x60 differs from the zero left by the previous step and from the fitted 360x180, so
    // getting it back proves that nothing was written.
    rect.sizeDelta = {50, 60};
    const Vector2 kept = Utils::ResizeRawImgToParent(image, 0.1f);
    EXPECT_EQ(kept.x, 50.0f);
    EXPECT_EQ(kept.y, 60.0f);
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
