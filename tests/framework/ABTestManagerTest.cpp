// The A/B test manager on a real settings store: the weighted pick, a new player's choice, its
// continuation in later runs, forced tests and a damaged stored choice.
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "framework/ABTestManagerBase.h"
#include "framework/StorageDataBase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace GFramework::ABTest;
using bopper::LogCapture;
using bopper::LogLevel;
using bopper::Settings;
using GFramework::Utils::StorageDataBase;

// Builds test descriptions in memory and feeds them to managers that live in a real engine and
// keep their choice in a settings store in a temporary folder. A test usually creates a manager,
// initializes it and asks for an option; Restart then replaces the engine and reopens the store,
// so only what was saved carries over. Options are named by position, "opt0" with "data0" and so
// on, which lets an expected index be read from the returned data. Seeds are fixed, so random
// choices repeat in every run.
ABTestModel Model(std::string name, std::string state, int percentUser, std::vector<int> weights, int focus = -1) {
    ABTestModel m;
    m.abName = std::move(name);
    m.state = std::move(state);
    m.percentUser = percentUser;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        m.listOptName.push_back("opt" + std::to_string(i));
        m.listOptData.push_back("data" + std::to_string(i));
    }
    m.percentOpt = std::move(weights);
    m.focusOpIdx = focus;
    return m;
}

class ABTestManagerTest : public ::testing::Test {
protected:
    LogCapture log;
    bopper::TemporaryFolder folder{"abtest"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    bopper::HeadlessPlatform platform;
    std::unique_ptr<bopper::Engine> engine = std::make_unique<bopper::Engine>(platform);

    void SetUp() override { StorageDataBase::Bind(settings.get()); }
    void TearDown() override {
        // The engine and its managers go while the store is still bound; only then is the binding
        // taken away, before the settings object itself is destroyed.
        engine.reset();
        StorageDataBase::Bind(nullptr);
    }
    ABTestManagerBase& Manager(std::uint32_t seed = 1) {
        auto& m = engine->GetSceneManager().CreateObject("ABTest").AddComponent<ABTestManagerBase>();
        m.Seed(seed);
        return m;
    }
    // A later start of the game on the same data folder.
    ABTestManagerBase& Restart(std::uint32_t seed = 2) {
        // Replacing the engine destroys the old managers, so references returned earlier by
        // Manager or Restart are dead after this line. It comes before the store is replaced, so
        // that no old manager is left to use the old store, and the new store must be bound before
        // a manager is created.
        engine = std::make_unique<bopper::Engine>(platform);
        settings = Settings::Open(folder.Path());
        StorageDataBase::Bind(settings.get());
        return Manager(seed);
    }
};

TEST_F(ABTestManagerTest, TheWeightedPickFollowsTheWeights) {
    ABTestManagerBase& m = Manager(7);
    struct Case {
        std::vector<int> weights;
        std::vector<double> shares;  // expected share of each index
    };
    // The weights are relative and need not add up to 100: {0, 0, 5} always gives index 2. A
    // negative weight counts as zero, so {-5, 5} always gives index 1.
    for (const Case& c : {Case{{70, 10, 20}, {0.7, 0.1, 0.2}}, Case{{50, 0, 50}, {0.5, 0.0, 0.5}},
                          Case{{0, 0, 5}, {0, 0, 1}}, Case{{-5, 5}, {0, 1}}}) {
        std::vector<int> counts(c.weights.size());
        // With 20,000 draws the standard deviation of a share near 0.5 is about 0.0035, so the
        // tolerance of 0.02 leaves room for chance but not for a wrong weight.
        const int draws = 20000;
        for (int i = 0; i < draws; ++i) ++counts.at(static_cast<std::size_t>(m.GetIndexRandom(c.weights)));
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (c.shares[i] == 0) EXPECT_EQ(counts[i], 0) << i;  // a zero weight is never picked
            else EXPECT_NEAR(counts[i] / double(draws), c.shares[i], 0.02) << i;
        }
    }
    // With nothing to pick from, whether the list is empty or its weights are all zero, the answer
    // is -1 and not a valid index.
    EXPECT_EQ(m.GetIndexRandom({}), -1);
    EXPECT_EQ(m.GetIndexRandom({0, 0}), -1);
}

TEST_F(ABTestManagerTest, NewPlayersAreSpreadByTheTestsSharesAndTheOutsideShareNeverGoesBelowZero) {
    struct Case {
        std::vector<ABTestModel> tests;
        double outside;
    };
    // In the first case the running tests take 10 + 20 = 30 percent, and the stopped one's 50 does
    // not count, so 0.7 stay outside. In the second, 80 + 70 is more than 100, and the outside
    // share is held at 0 instead of becoming -50.
    for (const Case& c : {Case{{Model("a", "RUN", 10, {1, 1}), Model("b", "RUN", 20, {1, 1}), Model("c", "STOP", 50, {1})}, 0.7},
                          Case{{Model("a", "RUN", 80, {1}), Model("b", "RUN", 70, {1})}, 0.0}}) {
        std::map<std::string, int> chosen;
        const int players = 100;  // fixed seeds: the same spread every run
        for (int p = 0; p < players; ++p) {
            // Wipes the stored flag and choice, so that each pass meets a new player. Otherwise
            // the passes after the first would continue an old one.
            settings->DeleteAll();
            auto& m = Manager(static_cast<std::uint32_t>(p));
            m.Initialize(c.tests, true);
            chosen[m.CurrentTest() ? m.CurrentTest()->abName : ""]++;
            // Only the first living manager becomes the instance, so this one must be gone before
            // the next pass creates its own.
            engine->GetSceneManager().DestroyImmediate(m.GetSceneObject());
        }
        EXPECT_NEAR(chosen[""] / double(players), c.outside, 0.1);  // the pick itself is measured closely above
        EXPECT_EQ(chosen.count("c"), 0u);
    }
}

TEST_F(ABTestManagerTest, ANewPlayersChoiceIsStoredAndKeptInLaterRuns) {
    std::vector<const ABTestModel*> announced;
    auto listener = bopper::Delegate<void(const ABTestModel*)>::FromCallable(
        &announced, &announced, [&](const ABTestModel* t) { announced.push_back(t); });
    // The event is static and outlives every engine made here. The listener therefore keeps
    // hearing managers after a restart, and has to be removed before the local list it writes to
    // goes away.
    ABTestManagerBase::OnABTestChosen.Add(listener);

    // A share of 100 percent puts every player in, and the weights leave index 1 as the only
    // possible pick, so the outcome does not depend on the seed.
    const std::vector<ABTestModel> tests{Model("menu", "RUN", 100, {0, 1, 0})};
    ABTestManagerBase& first = Manager();
    EXPECT_TRUE(first.IsNewUser());
    first.Initialize(tests, true);
    EXPECT_FALSE(first.IsNewUser());
    EXPECT_EQ(first.GetABTestOption("menu"), 1);
    EXPECT_EQ(first.GetABTestData("menu"), "data1");
    ASSERT_EQ(announced.size(), 1u);
    ASSERT_NE(announced[0], nullptr);
    EXPECT_EQ(announced[0]->abName, "menu");
    auto stored = nlohmann::json::parse(settings->GetString("ABTEST_CURRENT"));
    EXPECT_EQ(stored["focusOpIdx"], 1);
    EXPECT_EQ(stored["state"], "RUN");
    EXPECT_FALSE(stored.contains("_state"));

    // Later runs never draw again, whatever the weights say now.
    for (std::uint32_t seed : {3u, 4u, 5u}) {
        ABTestManagerBase& later = Restart(seed);
        // Index 1 now has weight 0 and could not be drawn, so getting it back proves that the
        // stored choice was used.
        later.Initialize({Model("menu", "RUN", 100, {1, 0, 1})}, true);
        EXPECT_EQ(later.GetABTestOption("menu"), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Log, "[ABTest] Old user continue model menu focusIdx 1"));
    }
    // Continuing a stored choice is not announced again; the one entry is from the first run.
    EXPECT_EQ(announced.size(), 1u);
    ABTestManagerBase::OnABTestChosen.Remove(listener);
}

TEST_F(ABTestManagerTest, AStoppedTestLeavesThePlayerOutAndAForcedOneAnswersEveryone) {
    Manager().Initialize({Model("menu", "RUN", 100, {1})}, true);
    ABTestManagerBase& later = Restart();
    // The player was in "menu", which is now stopped, and so ends up in no test. "shop" has a
    // share of 0 percent, yet its forced option 2 is answered, because a forced test does not ask
    // whether the player was chosen.
    later.Initialize({Model("menu", "STOP", 100, {1}), Model("shop", "FOCUS", 0, {1, 1, 1}, 2)}, true);
    EXPECT_FALSE(later.CurrentTest());
    EXPECT_EQ(later.GetABTestOption("menu"), -1);
    EXPECT_EQ(later.GetABTestData("menu"), "");
    EXPECT_EQ(later.GetABTestOption("shop"), 2);
    EXPECT_EQ(later.GetABTestData("shop"), "data2");
    EXPECT_EQ(later.GetABTestOption("unknown"), -1);

    // The stored test, now forced: the forced option replaces the stored one.
    ABTestManagerBase& forced = Restart();
    forced.Initialize({Model("menu", "FOCUS", 100, {1, 1}, 1)}, true);
    EXPECT_EQ(forced.GetABTestOption("menu"), 1);
    // The first run had a single option and could store only 0, so the 1 found here was written by
    // the forced test.
    EXPECT_EQ(nlohmann::json::parse(settings->GetString("ABTEST_CURRENT"))["focusOpIdx"], 1);

    forced.isEnabled = false;
    EXPECT_EQ(forced.GetABTestOption("menu"), -1);
    EXPECT_EQ(forced.GetABTestData("menu"), "data1");  // the data query does not look at the switch
}

TEST_F(ABTestManagerTest, WithoutTheConfigurationOnItsFirstStartAPlayerNeverEntersATest) {
    // Initialized without the configuration, the manager still marks the player as no longer new.
    // The later run offers a test with a share of 100 percent, and the player stays out because of
    // that mark alone.
    Manager().Initialize({Model("menu", "RUN", 100, {1})}, false);
    EXPECT_EQ(settings->GetInt("CHECK_NEW_USER_FOR_AB_TEST", -1), 1);
    ABTestManagerBase& later = Restart();
    later.Initialize({Model("menu", "RUN", 100, {1})}, true);
    EXPECT_FALSE(later.CurrentTest());
    EXPECT_FALSE(settings->HasKey("ABTEST_CURRENT"));
}

TEST_F(ABTestManagerTest, ADamagedStoredChoiceIsReportedAndThePlayerStaysOut) {
    // Marks the player as an old one, so that the manager tries to continue the stored choice
    // instead of drawing a new one.
    settings->SetInt("CHECK_NEW_USER_FOR_AB_TEST", 1);
    // Three kinds of damage: JSON cut off in the middle, valid JSON that is not an object, and an
    // object whose field has the wrong type.
    for (const char* text : {"{\"abName\": ", "[]", "{\"focusOpIdx\": \"one\"}"}) {
        SCOPED_TRACE(text);
        settings->SetString("ABTEST_CURRENT", text);
        ABTestManagerBase& m = Restart();
        m.Initialize({Model("menu", "RUN", 100, {1})}, true);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "[ABTest] parse Json ABTEST_CURRENT error"));
        EXPECT_FALSE(m.CurrentTest());
        // The damage does not stop the start: the manager counts as initialized, just without a
        // test.
        EXPECT_TRUE(m.IsInitialized());
        // Without this, the error from one round would satisfy the check in the next.
        log.Clear();
    }
}

TEST_F(ABTestManagerTest, StatesAreExactNamesAndAnUnknownOneCountsAsStopped) {
    EXPECT_EQ(Model("x", "RUN", 0, {}).GetState(), ABTestState::RUN);
    EXPECT_EQ(Model("x", "FOCUS", 0, {}).GetState(), ABTestState::FOCUS);
    EXPECT_EQ(Model("x", "STOP", 0, {}).GetState(), ABTestState::STOP);
    // Case matters, so "run" is not RUN. Falling back to STOP means that a misspelt state switches
    // a test off, never on.
    EXPECT_EQ(Model("x", "run", 0, {}).GetState(), ABTestState::STOP);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "run undefined"));
}

TEST_F(ABTestManagerTest, OnlyTheFirstManagerIsTheInstance) {
    ABTestManagerBase& first = Manager();
    // The second manager is created but does not take over; it only leaves the message checked
    // below.
    Manager();
    EXPECT_EQ(ABTestManagerBase::instance(), &first);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[ABTest] Must have only 1 instance!"));
}

}  // namespace
