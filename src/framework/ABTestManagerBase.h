// ABTestManagerBase: puts a player into at most one running A/B test, and one option of it, once on
// the player's first start, by the tests' shares of players and the options' weights; keeps the
// choice in the settings store ("ABTEST_CURRENT") for later starts. A test in state FOCUS answers
// its forced option for every player. Publishes OnABTestChosen (the chosen test, or null when the
// new player stays outside every test). One instance, kept across scene loads.
#pragma once

#include "engine/core/Component.h"
#include "engine/events/ListenerList.h"
#include "framework/ABTestModel.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace GFramework::ABTest {

class ABTestManagerBase : public bopper::Component {
public:
    static constexpr const char* CHECK_NEW_USER_FOR_AB_TEST = "CHECK_NEW_USER_FOR_AB_TEST";
    static constexpr const char* ABTEST_CURRENT = "ABTEST_CURRENT";

    static inline bopper::ListenerList<void(const ABTestModel*)> OnABTestChosen;
    static ABTestManagerBase* instance();

    bool showDebugLog = false;
    bool isEnabled = true;

    // Takes the tests (typically from the remote configuration) and settles the player's test:
    // chosen now for a new player when the configuration arrived, else read back from storage.
    void Initialize(std::vector<ABTestModel> allABTests, bool firebaseOk);
    // The player's option of the named test, or its forced option; -1 when there is none.
    int GetABTestOption(const std::string& name) const;
    // The data of that option; empty when there is none.
    std::string GetABTestData(const std::string& name) const;
    // True while this player has never been through Initialize.
    bool IsNewUser() const;

    const std::optional<ABTestModel>& CurrentTest() const { return curABTestModel; }
    bool IsInitialized() const { return init; }

    // The draws are reproducible from a seed (tests); by default they are seeded from the device.
    void Seed(std::uint32_t seed) { _random.seed(seed); }
    // The last index whose cumulative weight before it is at most a draw from [0, sum); negative
    // weights count as 0. -1 when the weights add up to nothing.
    int GetIndexRandom(const std::vector<int>& weights);

protected:
    void Awake() override;

private:
    void ChooseForNewUser();
    void ContinueStoredTest();
    static void StoreCurrent(const ABTestModel& model);
    const ABTestModel* Find(const std::string& name) const;
    // The current test when it has that name, else the named test when it is forced.
    const ABTestModel* Answering(const std::string& name) const;

    bool init = false;
    std::vector<ABTestModel> lAllABTest;
    std::optional<ABTestModel> curABTestModel;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace GFramework::ABTest
