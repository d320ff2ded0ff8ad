// Bootstrap: the container on the headless platform with test-only services registered in the
// test: package switches (letter case, first entry), platform, Order (stable), component services
// on their own persistent objects, lookups by class and interface, a second container, start-up
// one frame later (a failing one logged, the next still started), a failing injection, observers.
#include "sdk/Bootstrap.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/TemporaryFolder.h"
#include "sdk/ConfigurationService.h"
#include "sdk/CoreServices.h"
#include "sdk/Development.h"
#include "sdk/IStartup.h"
#include "sdk/InjectServiceAttribute.h"
#include "sdk/ServiceObserver.h"
#include "sdk/StartupServiceAttribute.h"
#include "sdk/Utils.h"
#include "sdk/firebase/FirebaseAnalyticsService.h"
#include "sdk/firebase/GoogleServiceChecker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::QuorumSDK::Core {

// The engine's types, unqualified in these tests.
using namespace bopper;
namespace {

// What the test services did, in order.
std::vector<std::string>& Made() {
    // The container builds the services itself and gives them no way to reach the fixture, so they
    // record into process-wide lists. These outlive a test, which is why SetUp empties both.
    static std::vector<std::string> made;
    return made;
}
std::vector<std::string>& Started() {
    static std::vector<std::string> started;
    return started;
}

// Implemented by two of the services below, to look up several services through one interface. The
// virtual destructor makes it polymorphic, which dynamic_cast between interface and class needs.
class IAdUnit {
public:
    virtual ~IAdUnit() = default;
};
// No service implements it, so a lookup by it has to come back empty.
class INothing {
public:
    virtual ~INothing() = default;
};

// A plain service that records its making and its start.
template <int N>
class Plain : public PlainService, public IStartup {
public:
    // The number makes each instantiation a separate type with its own registration. Recording in
    // the constructor shows the moment the container builds the service, whether or not it is
    // started later.
    Plain() { Made().push_back("Plain" + std::to_string(N)); }
    void Startup() override { Started().push_back("Plain" + std::to_string(N)); }
};

// A component service: recorded when it wakes and when it starts.
template <int N>
class Comp : public Component, public IStartup {
public:
    void Startup() override { Started().push_back("Comp" + std::to_string(N)); }

protected:
    // Components are recorded on waking and not in a constructor, so an entry here shows the
    // component was really added to a scene object.
    void Awake() override { Made().push_back("Comp" + std::to_string(N)); }
};

class AdUnitA : public PlainService, public IAdUnit {
public:
    AdUnitA() { Made().push_back("AdUnitA"); }
};
class AdUnitB : public PlainService, public IAdUnit {
public:
    AdUnitB() { Made().push_back("AdUnitB"); }
};
// Marked for start-up in a test to show that an exception in one service is contained and does not
// keep the next from starting.
class FailingStartup : public PlainService, public IStartup {
public:
    void Startup() override { throw std::runtime_error("no network"); }
};
// Has no IStartup, so a start-up marker on it has nothing to call. It is also registered without
// any marker to test that such a type is passed over.
class NotStartable : public PlainService {};
class ThrowsWhenMade : public PlainService {
public:
    ThrowsWhenMade() { throw std::runtime_error("broken constructor"); }
};

// The marked types, as a module of the game registers them.
template <class T>
void Add(std::string name, InjectServiceProperties properties = {}, bool startup = false) {
    // Registration order is part of what the tests check, so the order of calls to Add matters,
    // and all of them must come before Create(), which injects at once.
    std::vector<std::shared_ptr<const Marker>> markers{InjectServiceAttribute::Make(std::move(properties))};
    if (startup) markers.push_back(StartupServiceAttribute::Make());
    TypeRegistry::Instance().Register<T>(std::string(Utils::kGameModule), "Test::" + name, std::move(markers));
}

// The entries of `list` that are among `names`, in their order: the container always holds the
// SDK's own table too, which a test of its own services leaves aside.
std::vector<std::string> Only(const std::vector<std::string>& names, const std::vector<std::string>& list) {
    // The result follows the order of `list`, not of `names`, and keeps repeats. For example,
    // asking for Comp1 and Comp2 from a log that injected Comp2 first gives Comp2, Comp1. That is
    // what lets it check ordering.
    std::vector<std::string> kept;
    for (const std::string& entry : list)
        if (std::find(names.begin(), names.end(), entry) != names.end()) kept.push_back(entry);
    return kept;
}

class BootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry and the type cache are both process-wide. Clearing only the registry would
        // not do: a list left in the cache decides what is made and would hide the types a test
        // adds.
        TypeRegistry::Instance().Clear();
        Utils::ClearCache();
        // Comes before any Add, so the core's services are registered ahead of the test's own and
        // precede them among equal orders.
        CoreServices::Register();
        Made().clear();
        Started().clear();
        resources.AddRoot(folder.Path());
    }
    // Leaves nothing behind for tests that do not use this fixture. The engine is a member and is
    // destroyed only after this has run.
    void TearDown() override {
        TypeRegistry::Instance().Clear();
        Utils::ClearCache();
    }

    void WriteSwitches(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // container reads it. Opening truncates, so a second call replaces the switches. Call it
        // before Create().
        std::ofstream(folder.Path() / "ServiceConfigurations.json") << text;
    }
    Bootstrap& Create(const std::string& name = "Bootstrap") {
        // Injection happens inside AddComponent: tests read Made() straight afterwards without
        // running a frame. Start-up waits for the next frame.
        return engine.GetSceneManager().CreateObject(name).AddComponent<Bootstrap>(&resources);
    }
    std::vector<std::string> Injected() const {
        std::vector<std::string> lines;
        // Keeps only plain log lines that begin with "Inject ", in the order written, so warnings
        // and other services' messages do not disturb the comparison.
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Log && line.message.starts_with("Inject ")) lines.push_back(line.message);
        return lines;
    }

    LogCapture log;
    TemporaryFolder folder{"bopper-bootstrap"};
    Resources resources;
    // Declared last so that it is destroyed first: the container living in it was given a pointer
    // to `resources`.
    Engine engine;
};

TEST_F(BootstrapTest, APackageSwitchedOffInLowerCaseLeavesOnlyThatServiceOutAndTheFirstEntryDecides) {
    // Each package is listed twice with opposite values. "corironsource" is off first, which beats
    // the later "CorIronSource" that is on; "CorFirebase" is on first and stays on.
    WriteSwitches(R"({"configs":[{"name":"corironsource","enable":false},{"name":"CorIronSource","enable":true},)"
                  R"({"name":"CorFirebase","enable":true},{"name":"CorFirebase","enable":false}]})");
    Add<Plain<1>>("Plain1", {.Package = "CorIronSource"});
    Add<AdUnitA>("AdUnitA");
    Add<Plain<2>>("Plain2", {.Package = "CorFirebase"});
    Add<Plain<3>>("Plain3", {.Package = "CorUnlisted"});
    Add<Plain<4>>("Plain4", {.Enable = false});
    Bootstrap& container = Create();
    // Plain1 falls to its package's switch and Plain4 to its own Enable flag. AdUnitA names no
    // package and Plain3 names one that is not listed; both count as on.
    EXPECT_EQ(Made(), (std::vector<std::string>{"AdUnitA", "Plain2", "Plain3"}));
    EXPECT_FALSE(container.IsServiceEnable("CORIRONSOURCE"));
    EXPECT_TRUE(container.IsServiceEnable("CorFirebase"));
    EXPECT_TRUE(container.IsServiceEnable(""));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(BootstrapTest, MissingOrMalformedSwitchesTurnEveryPackageOnAndOnlyMalformedOnesWarn) {
    struct Case {
        const char* text;  // nullptr: no resource
        bool warns;
    };
    // No resource, an empty object and a null list are valid ways to say nothing, so they stay
    // quiet. The rest are malformed: wrong types, text that is not JSON, and a list cut off before
    // its closing brackets.
    for (const Case& c : {Case{nullptr, false}, Case{"{}", false}, Case{R"({"configs":null})", false},
                          Case{"not json", true}, Case{"[1,2]", true}, Case{R"({"configs":5})", true},
                          Case{R"({"configs":[{"name":3,"enable":false}]})", true},
                          Case{R"({"configs":[{"name":"CorIronSource","enable":"no"}]})", true},
                          Case{R"({"configs":[{"name":"CorIronSource","enable":false})", true}}) {
        SCOPED_TRACE(c.text ? c.text : "(no resource)");
        // Removes the previous case's file, since the case without text must find no resource at
        // all.
        std::filesystem::remove(folder.Path() / "ServiceConfigurations.json");
        if (c.text) WriteSwitches(c.text);
        log.Clear();
        const ServiceConfigurations switches = ServiceConfigurations::Load(&resources);
        EXPECT_TRUE(switches.IsEnable("CorIronSource"));
        // A malformed file is dropped as a whole. In the cases where "CorIronSource" is switched
        // off inside a broken list, that entry is not kept either, and the package stays on.
        EXPECT_TRUE(switches.configs.empty());
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warns ? 1 : 0);
        if (c.warns) {
            EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[ServiceConfigurations] | not read, every package is on"));
        }
    }
    // An entry that leaves "enable" out switches its package off.
    EXPECT_FALSE(ServiceConfigurations::Parse(R"({"configs":[{"name":"CorAppsflyers"}]})").IsEnable("corappsflyers"));
}

TEST_F(BootstrapTest, ServicesAreMadeInAscendingOrderKeepingRegistrationOrderAmongEquals) {
    // Registered out of order on purpose. Sorting by Order gives -100001 (Comp2), -10000 (Comp1),
    // then the zeros in the order registered (Plain1, 2, 3, 5), and 5 (Plain4) last. An unstable
    // sort could shuffle the four zeros.
    Add<Plain<1>>("Plain1");
    Add<Comp<1>>("Comp1", {.Order = -10000});
    Add<Plain<2>>("Plain2");
    Add<Comp<2>>("Comp2", {.Order = -100001});
    Add<Plain<3>>("Plain3");
    Add<Plain<4>>("Plain4", {.Order = 5});
    Add<Plain<5>>("Plain5");
    Bootstrap& container = Create();
    EXPECT_EQ(Made(), (std::vector<std::string>{"Comp2", "Comp1", "Plain1", "Plain2", "Plain3", "Plain5", "Plain4"}));
    // The SDK core's own services come first among the services of order 0.
    std::vector<std::string> classes;
    // ClassName() gives the C++ type, such as "Comp<1>", while the inject log uses the registered
    // name, "Comp1"; the two lists below are compared in their own spelling.
    for (const ServiceInstance& service : container.m_Services) classes.push_back(service.ClassName());
    EXPECT_EQ(Only({"Comp<1>", "Comp<2>", "Development", "ConfigurationService", "Plain<1>"}, classes),
              (std::vector<std::string>{"Comp<2>", "Comp<1>", "Development", "ConfigurationService", "Plain<1>"}));
    EXPECT_EQ(Only({"Inject Comp1", "Inject Comp2"}, Injected()),
              (std::vector<std::string>{"Inject Comp2", "Inject Comp1"}));
}

TEST_F(BootstrapTest, ACachedListDecidesWhatIsMadeAndATypeWithoutTheMarkerInItIsPassedOver) {
    Add<Plain<1>>("Plain1");
    Add<Plain<2>>("Plain2", {.Order = -1});
    TypeRegistry::Instance().Register<NotStartable>("bopper_game", "Test::NotStartable");
    auto& registry = TypeRegistry::Instance();
    // Filling the cache by hand replaces the search of the registry. The cached list still goes
    // through the marker check and the sort: NotStartable is dropped, and Plain2 with order -1
    // comes before Plain1.
    Utils::AddCacheType<InjectServiceAttribute>(
        {registry.Find<Plain<1>>(), registry.Find<NotStartable>(), registry.Find<Plain<2>>()});
    Bootstrap& container = Create();
    EXPECT_EQ(Made(), (std::vector<std::string>{"Plain2", "Plain1"}));
    // The core's services are registered but not in the cached list, so they are not made. The
    // container does not count itself yet, because that happens on its first frame.
    EXPECT_EQ(container.m_Services.size(), 2u);
}

TEST_F(BootstrapTest, AComponentServiceLivesOnAPersistentObjectOfItsOwnNamedByItsClassOrTheGivenName) {
    Add<Comp<1>>("Comp1");
    Add<Comp<2>>("Comp2", {.SceneObjectName = "AppsFlyerObject"});
    Bootstrap& container = Create();
    SceneManager& scenes = engine.GetSceneManager();
    // Without a given name the object takes the registered class name. With SceneObjectName set,
    // that name is used instead.
    SceneObject* first = scenes.Find("Comp1");
    SceneObject* second = scenes.Find("AppsFlyerObject");
    ASSERT_TRUE(first && second);
    // The service found through the container and the component on the object are the same
    // instance, so there is no second copy outside the scene.
    EXPECT_EQ(first->GetComponent<Comp<1>>(), container.GetRequiredService<Comp<1>>());
    EXPECT_EQ(second->GetComponent<Comp<2>>(), container.GetRequiredService<Comp<2>>());
    // The persistent scene is what keeps a service alive across scene changes. The container's own
    // object is moved there as well.
    EXPECT_EQ(first->GetScene(), &scenes.PersistentScene());
    EXPECT_EQ(second->GetScene(), &scenes.PersistentScene());
    EXPECT_EQ(container.GetSceneObject().GetScene(), &scenes.PersistentScene());
    EXPECT_EQ(Only({"Inject Comp1", "Inject Comp2"}, Injected()),
              (std::vector<std::string>{"Inject Comp1", "Inject Comp2"}));
}

TEST_F(BootstrapTest, TheWholeTableInjectsTheAnalyticsBackEndFirstAndTheCoreBeforeTheVendors) {
    TypeRegistry::Instance().Clear();
    CoreServices::Register();
    // No switches file is written here, so every package is on and no service is left out for that
    // reason.
    Bootstrap& container = Create();
    ASSERT_GE(container.m_Services.size(), 4u);
    // m_Services holds the services in the order they were injected, so the first three positions
    // check the order directly. The last check needs only presence, not a position.
    EXPECT_EQ(container.m_Services[0].ClassName(), "FirebaseAnalyticsService");
    EXPECT_EQ(container.m_Services[1].ClassName(), "Development");
    EXPECT_EQ(container.m_Services[2].ClassName(), "ConfigurationService");
    EXPECT_NE(container.GetRequiredService<GoogleServiceChecker>(), nullptr);
}

TEST_F(BootstrapTest, AServiceForAnotherPlatformIsNotMade) {
    struct Case {
        RuntimePlatform platform;
        std::vector<std::string> made;
    };
    // Plain1 is made only on Android and Plain4 only in the Windows editor, matching the numbers
    // 11 and 7 given as their targets. Plain5 names no platform and is made in all three cases.
    for (const Case& c : {Case{RuntimePlatform::Android, {"Plain1", "Plain5"}},
                          Case{RuntimePlatform::LinuxDesktop, {"Plain5"}},
                          Case{RuntimePlatform::WindowsEditor, {"Plain4", "Plain5"}}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        // The core's table is not registered again, so after this the registry holds just the five
        // services added below.
        TypeRegistry::Instance().Clear();
        Made().clear();
        Add<Plain<1>>("Plain1", {.TargetPlatform = 11, .Package = "CorAppsflyers"});
        Add<Plain<2>>("Plain2", {.TargetPlatform = 8, .Package = "CorAppsflyers"});
        // A target of 0 is an ordinary platform value here, not "any platform": Plain3 is made in
        // none of the cases.
        Add<Plain<3>>("Plain3", {.TargetPlatform = 0, .Package = "CorAppsflyers"});
        Add<Plain<4>>("Plain4", {.TargetPlatform = 7, .Package = "CorAppsflyers"});
        Add<Plain<5>>("Plain5");
        // The platform has to be set before the container is added. The engine ends with the loop
        // body, taking its container along; one still alive would make the next container remove
        // itself.
        Engine own;
        own.GetApplication().platform = c.platform;
        own.GetSceneManager().CreateObject("Bootstrap").AddComponent<Bootstrap>(&resources);
        EXPECT_EQ(Made(), c.made);
    }
}

TEST_F(BootstrapTest, ServicesAreFoundByClassAndByInterfaceFirstRegisteredFirst) {
    Add<AdUnitA>("AdUnitA");
    Add<Plain<1>>("Plain1");
    Add<AdUnitB>("AdUnitB");
    Bootstrap& container = Create();
    ASSERT_EQ(Bootstrap::Instance, &container);
    // Both ad units match the interface. The single lookup returns the one registered first, and
    // the plural lookup returns both in that order.
    IAdUnit* unit = Bootstrap::GetService<IAdUnit>();
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(dynamic_cast<AdUnitA*>(unit), nullptr);
    EXPECT_EQ(container.GetRequiredServices<IAdUnit>().size(), 2u);
    EXPECT_NE(dynamic_cast<AdUnitB*>(container.GetRequiredServices<IAdUnit>()[1]), nullptr);
    // When nothing matches, the single lookup gives null and the plural one an empty list; neither
    // throws.
    EXPECT_EQ(Bootstrap::GetService<INothing>(), nullptr);
    EXPECT_TRUE(container.GetRequiredServices<INothing>().empty());
    EXPECT_NE(Bootstrap::GetService<Development>(), nullptr);
    const TypeInfo* b = TypeRegistry::Instance().Find<AdUnitB>();
    // The lookup by TypeInfo returns the stored entry, not the service, and As<> takes the typed
    // pointer out of it. Both routes must lead to the same instance.
    ASSERT_TRUE(b && container.GetRequiredService(*b));
    EXPECT_EQ(container.GetRequiredService(*b)->As<AdUnitB>(), container.GetRequiredService<AdUnitB>());

    // Added later: registered after the others, found by its class.
    const std::size_t before = container.m_Services.size();
    // Plain<7> was never registered, which AddService by type does not need. The overload below
    // takes a TypeInfo instead and so works from a registered type.
    Plain<7>& added = container.AddService<Plain<7>>();
    EXPECT_EQ(container.m_Services.size(), before + 1);
    EXPECT_EQ(container.GetRequiredService<Plain<7>>(), &added);
    EXPECT_NE(container.AddService(*TypeRegistry::Instance().Find<Plain<1>>()), nullptr);
    // Adding a class that is already present makes another instance: AddService does not look for
    // an existing one.
    EXPECT_EQ(container.GetRequiredServices<Plain<1>>().size(), 2u);
}

TEST(BootstrapLookupTest, WithNoContainerThereIsNoService) {
    // Runs without the fixture and relies on Instance being null again once earlier tests have
    // destroyed their engines. The assertion stops the test if a container was left behind.
    ASSERT_EQ(Bootstrap::Instance, nullptr);
    EXPECT_EQ(Bootstrap::GetService<Development>(), nullptr);
}

TEST_F(BootstrapTest, ASecondContainerRemovesItselfAndLeavesOneSetOfServices) {
    Add<Comp<1>>("Comp1");
    Add<Plain<1>>("Plain1");
    Bootstrap& first = Create();
    // The first frame must pass before the services are counted, because the container adds its
    // own object's components to the list then. Counted earlier, the total would differ for a
    // reason unrelated to the second container.
    engine.StepFrame();
    const std::size_t services = first.m_Services.size();
    SceneObject& secondObject = engine.GetSceneManager().CreateObject("Bootstrap (copy)");
    secondObject.AddComponent<Bootstrap>(&resources);
    // The removal takes effect with a later frame, so the second object can still exist right
    // after it was added.
    engine.RunFrames(3);
    EXPECT_EQ(Bootstrap::Instance, &first);
    EXPECT_EQ(engine.GetSceneManager().FindObjectsOfType<Bootstrap>().size(), 1u);
    EXPECT_EQ(engine.GetSceneManager().Find("Bootstrap (copy)"), nullptr);
    EXPECT_EQ(engine.GetSceneManager().FindObjectsOfType<Comp<1>>().size(), 1u);
    // The second container must step aside before it injects: if it injected first and left
    // afterwards, the names would appear twice here.
    EXPECT_EQ(Made(), (std::vector<std::string>{"Comp1", "Plain1"}));
    EXPECT_EQ(first.m_Services.size(), services);

    // Starting again changes nothing either.
    first.InitBootstrap();
    // A repeated call ends with this warning and builds nothing, so the list of made services
    // stays at two.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Bootstrap inited!"));
    EXPECT_EQ(Made().size(), 2u);
}

TEST_F(BootstrapTest, StartupServicesStartOneFrameLaterAndAFailureIsLoggedWhileTheNextStillStarts) {
    Add<Plain<1>>("Plain1", {}, true);
    Add<FailingStartup>("FailingStartup", {}, true);
    Add<Comp<1>>("Comp1", {}, true);
    Add<NotStartable>("NotStartable", {}, true);
    Add<Plain<2>>("Plain2");  // not marked for start-up
    Bootstrap& container = Create();
    // Added before the first frame, because that is when the container collects the components on
    // its own object and its children.
    SceneObject& child = container.GetSceneObject().CreateChild("Child");
    Comp<9>& own = child.AddComponent<Comp<9>>();
    const std::size_t injected = container.m_Services.size();
    // All services have been built by now, but none has been started. That gap lets every service
    // exist before the first Startup() runs.
    EXPECT_TRUE(Started().empty());

    engine.StepFrame();
    // FailingStartup comes between these two and throws, yet Comp1 still starts. NotStartable is
    // marked but has no IStartup, Plain2 is not marked, and the child's Comp<9> was never injected
    // for start-up, so none of them appears.
    EXPECT_EQ(Started(), (std::vector<std::string>{"Plain1", "Comp1"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed startup service FailingStartup\nno network"));
    // Its own object's components and its children's join after the injected services.
    ASSERT_EQ(container.m_Services.size(), injected + 2);
    EXPECT_EQ(container.m_Services[injected].As<Bootstrap>(), &container);
    EXPECT_EQ(container.m_Services[injected + 1].As<Comp<9>>(), &own);

    engine.RunFrames(3);
    // Three more frames add nothing: start-up runs once, not on each frame.
    EXPECT_EQ(Started().size(), 2u);
}

TEST_F(BootstrapTest, AnErrorWhileInjectingStopsTheRestAndNothingStarts) {
    Add<Plain<1>>("Plain1", {}, true);
    Add<ThrowsWhenMade>("ThrowsWhenMade");
    Add<Plain<2>>("Plain2", {}, true);
    // The constructor's exception does not reach this caller: it is caught during injection and
    // logged with the name of the service that threw.
    Bootstrap& container = Create();
    engine.RunFrames(3);
    // Plain1 was built before the failure and stays built, but is not started. Plain2 comes after
    // the failure and is never made.
    EXPECT_EQ(Made(), (std::vector<std::string>{"Plain1"}));
    EXPECT_TRUE(Started().empty());
    // The flag is set even though injection broke off, so it tells that initialisation was
    // attempted, not that it succeeded.
    EXPECT_TRUE(container.inited);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "ThrowsWhenMade: broken constructor"));
}

// Records what it is told; throws on the service named `failOn`.
class RecordingObserver : public IServiceObserver {
public:
    // Records before throwing, so the service that made it fail is also in `seen`, and the tests
    // can count deliveries to a failing observer.
    void OnServiceUpdate(const ServiceInstance& service) override {
        seen.push_back(service.ClassName());
        if (service.ClassName() == failOn) throw std::runtime_error("observer broke on " + failOn);
    }
    std::vector<std::string> seen;
    std::string failOn;
};

TEST_F(BootstrapTest, ObserversHearOfEveryServiceWhenTheySubscribeAndOfEachUpdateAfter) {
    Add<AdUnitA>("AdUnitA");
    Add<AdUnitB>("AdUnitB");
    Bootstrap& container = Create();
    RecordingObserver failing, plain;
    failing.failOn = "AdUnitA";
    // Subscribing replays the services that already exist, so a late observer misses none. The
    // failure on AdUnitA is caught per service: AdUnitB, which follows it, is still delivered.
    Bootstrap::Subscribe(&failing);
    Bootstrap::Subscribe(&plain);
    const std::vector<std::string> all{"Development", "ConfigurationService", "AdUnitA", "AdUnitB"};
    EXPECT_EQ(Only(all, failing.seen), all);
    EXPECT_EQ(Only(all, plain.seen), all);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "observer broke on AdUnitA"));

    log.Clear();
    // Takes a copy of the entry, to pass the same service to the container as an update twice.
    const ServiceInstance a = *container.GetRequiredService(*TypeRegistry::Instance().Find<AdUnitA>());
    // The failing observer is told first and throws. The plain one must still hear of it, and
    // exactly one error is logged.
    container.OnServiceUpdate(a);
    EXPECT_EQ(failing.seen.back(), "AdUnitA");
    EXPECT_EQ(plain.seen.back(), "AdUnitA");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    Bootstrap::Unsubscribe(&failing);
    // Unsubscribing a null observer has to be accepted without effect.
    Bootstrap::Unsubscribe(nullptr);
    container.OnServiceUpdate(a);
    // With four names in `all`, the failing observer ends at 4 + 1 = 5, since it left before the
    // second update. The plain one heard both and ends at 4 + 2 = 6.
    EXPECT_EQ(Only(all, failing.seen).size(), all.size() + 1);
    EXPECT_EQ(Only(all, plain.seen).size(), all.size() + 2);
    // The observers are locals, while the container lives on in the fixture's engine. Each must be
    // unsubscribed before it goes out of scope, or the container would keep a pointer to a dead
    // object.
    Bootstrap::Unsubscribe(&plain);
}

// A component observer that counts what it hears.
class CountingObserver : public ServiceObserver {
public:
    // Only counts. Subscribing and unsubscribing come from the ServiceObserver base, which is what
    // the next test checks.
    void OnServiceUpdate(const ServiceInstance&) override { ++heard; }
    int heard = 0;
};

TEST_F(BootstrapTest, AnObserverComponentSubscribesWhenMadeAndUnsubscribesWhenItGoes) {
    Bootstrap& container = Create();
    SceneObject& object = engine.GetSceneManager().CreateObject("Observer");
    CountingObserver& observer = object.AddComponent<CountingObserver>();
    // The count is already complete when AddComponent returns, so the component subscribed during
    // creation and had every existing service replayed to it.
    EXPECT_EQ(observer.heard, static_cast<int>(container.m_Services.size()));
    ASSERT_EQ(container.ServiceObservers.size(), 1u);
    engine.GetSceneManager().Destroy(object);
    // Destroy is carried out with the next frame; only then does the component leave the
    // container's list.
    engine.StepFrame();
    EXPECT_TRUE(container.ServiceObservers.empty());
}

TEST(DevelopmentTest, EachLogTypeWritesItsLevelAndTheSwitchSilencesAll) {
    LogCapture log;
    struct Case {
        LogLevel type;
        int errors, warnings, plain;
    };
    // Errors, warnings and plain lines keep their level. An assert writes nothing, an exception is
    // written as an error, and so is a value outside the named levels, here 9.
    for (const Case& c : {Case{LogLevel::Error, 1, 0, 0}, Case{LogLevel::Assert, 0, 0, 0}, Case{LogLevel::Warning, 0, 1, 0},
                          Case{LogLevel::Log, 0, 0, 1}, Case{LogLevel::Exception, 1, 0, 0},
                          Case{static_cast<LogLevel>(9), 1, 0, 0}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        log.Clear();
        // Works on a temporary object, so writing a log line needs neither a container nor an
        // engine.
        Development().WriteLog("line", c.type);
        EXPECT_EQ(log.Count(LogLevel::Error), c.errors);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Count(LogLevel::Log), c.plain);
        // Nothing is ever written at these two levels themselves, whichever type was asked for.
        EXPECT_EQ(log.Count(LogLevel::Assert) + log.Count(LogLevel::Exception), 0);
    }
    log.Clear();
    // The switch is static and shared by the whole process, so it is turned on again before the
    // check; otherwise later tests would lose their log lines.
    Development::SetActiveLog(false);
    Development::Log("hidden", LogLevel::Error);
    Development::SetActiveLog(true);
    EXPECT_TRUE(log.Lines().empty());
}

struct AdConfig {
    std::string appKey;
    int timeout = 0;
    // Maps the JSON keys to the members, so the asset can be read into this type. The table is
    // built on first use and then shared.
    static const reflect::ClassInfo<AdConfig>& Reflection() {
        static const reflect::ClassInfo<AdConfig> info{reflect::Field("appKey", &AdConfig::appKey),
                                                       reflect::Field("timeout", &AdConfig::timeout)};
        return info;
    }
};
// The configuration marker is attached to a registered type, so each case needs a class of its
// own: one with an asset, one whose asset does not exist, and one with no marker.
class ConfiguredService : public PlainService {};
class MissingAssetService : public PlainService {};
class UnconfiguredService : public PlainService {};

TEST_F(BootstrapTest, AConfigurationAssetIsReadForItsServiceOrLoggedAsMissing) {
    auto& registry = TypeRegistry::Instance();
    registry.Register<ConfiguredService>("bopper_game", "Test::ConfiguredService",
                                         {ServiceConfigurationAttribute::Make<AdConfig>("adnetwork")});
    registry.Register<MissingAssetService>("bopper_game", "Test::MissingAssetService",
                                           {ServiceConfigurationAttribute::Make<AdConfig>("nothere")});
    registry.Register<UnconfiguredService>("bopper_game", "Test::UnconfiguredService");
    std::ofstream(folder.Path() / "adnetwork.json") << R"({"appKey":"key-from-settings","timeout":5})";
    Create();
    ConfigurationService* configurations = Bootstrap::GetService<ConfigurationService>();
    ASSERT_NE(configurations, nullptr);
    // Drops what start-up wrote, so the emptiness check below concerns only the two lookups.
    log.Clear();

    const auto config = configurations->GetConfiguration<ConfiguredService, AdConfig>();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->appKey, "key-from-settings");
    EXPECT_EQ(config->timeout, 5);
    // A service without the marker simply has no configuration: the result is empty and nothing is
    // logged. A marker naming an absent asset also gives an empty result, but is reported as an
    // error.
    EXPECT_FALSE((configurations->GetConfiguration<UnconfiguredService, AdConfig>()));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE((configurations->GetConfiguration<MissingAssetService, AdConfig>()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not found nothere asset"));

    // Puts a number where the type expects text. The same call succeeded a moment ago, so its
    // failure now also shows that the asset is read again and not kept from the first call. No
    // half-filled configuration is returned.
    std::ofstream(folder.Path() / "adnetwork.json") << R"({"appKey":7})";
    log.Clear();
    EXPECT_FALSE((configurations->GetConfiguration<ConfiguredService, AdConfig>()));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}


// The Firebase-shaped services settle with the dependency check: available when it passes, and
// unavailable, with the check's error, when it does not; the observers hear of it either way.
class FirebaseServiceTest : public BootstrapTest,
                            public ::testing::WithParamInterface<std::pair<DependencyStatus, ServiceStatus>> {
protected:
    void TearDown() override {
        // The check is static and would carry over into later tests. The base TearDown must be
        // called explicitly, since this override replaces it.
        GoogleServiceChecker::check = nullptr;
        BootstrapTest::TearDown();
    }
};

TEST_P(FirebaseServiceTest, TheAnalyticsBackEndComesUpWithTheDependencyCheck) {
    const auto [check, expected] = GetParam();
    TypeRegistry::Instance().Clear();
    CoreServices::Register();
    // Set before the container is made, so it is in place when start-up runs the check a frame
    // later.
    GoogleServiceChecker::check = [check] { return check; };
    Bootstrap& container = Create();
    RecordingObserver observer;
    // Subscribed before any frame runs, so it gets the replay first and can still hear the change
    // of status.
    Bootstrap::Subscribe(&observer);
    auto* analytics = container.GetRequiredService<FirebaseAnalyticsService>();
    ASSERT_NE(analytics, nullptr);
    // The service exists as soon as it is injected, but has no status until the check has answered
    // during the frames below.
    EXPECT_EQ(analytics->GetStatus(), ServiceStatus::None);
    engine.RunFrames(3);
    EXPECT_EQ(analytics->GetStatus(), expected);
    EXPECT_EQ(analytics->Enable(), expected == ServiceStatus::Available);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[Firebase Analytics]: " + std::string(DependencyStatusName(check))));
    // Compares two truth values, so it also demands that the error is absent when the check
    // passes.
    EXPECT_EQ(log.Contains(LogLevel::Error, "Could not resolve all Firebase dependencies: Unavailable"),
              check == DependencyStatus::Unavailable);
    // One delivery is the replay at subscription and the other is the update when the status
    // settles. A third would mean the change was announced twice.
    EXPECT_EQ(std::count(observer.seen.begin(), observer.seen.end(), "FirebaseAnalyticsService"), 2);
    Bootstrap::Unsubscribe(&observer);
}

// Runs the test once for each outcome; each pair holds what the check answers and the status the
// service must then have.
INSTANTIATE_TEST_SUITE_P(Check, FirebaseServiceTest,
                         ::testing::Values(std::pair{DependencyStatus::Available, ServiceStatus::Available},
                                           std::pair{DependencyStatus::Unavailable, ServiceStatus::Unvailable}));

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
