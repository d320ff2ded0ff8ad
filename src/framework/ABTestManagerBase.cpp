// ABTestManagerBase: the weighted picks, the first-start choice and its stored continuation.
#include "framework/ABTestManagerBase.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "framework/StorageDataBase.h"

#include <algorithm>

namespace GFramework::ABTest {
namespace {

using bopper::Log;
using Utils::StorageDataBase;

// Assigns a player to at most one weighted A/B test and keeps that choice across starts.
// Initialize takes the test list, then either draws a test for a new player or resumes the stored
// one, leaving the result in curABTestModel. StoreCurrent writes the choice so that a later start
// can find it. The option and data queries go through Answering; until Initialize has run they
// give -1 or an empty string.
ABTestManagerBase* gInstance = nullptr;
// Guards gInstance: instance() hands the pointer out only while this token reports alive, so it is
// not used after its object has gone.
bopper::LivenessToken gInstanceAlive;

}  // namespace

ABTestManagerBase* ABTestManagerBase::instance() { return gInstanceAlive.IsAlive() ? gInstance : nullptr; }

void ABTestManagerBase::Awake() {
    // The first living instance stays registered; a later one returns before it is kept across
    // scenes or replaces it.
    if (instance()) {
        Log::Info("[ABTest] Must have only 1 instance!");
        return;
    }
    GetSceneManager().DontDestroyOnLoad(GetSceneObject());
    gInstance = this;
    gInstanceAlive = Token();
}

int ABTestManagerBase::GetIndexRandom(const std::vector<int>& weights) {
    std::int64_t sum = 0;
    // Negative weights count as zero, and the sum is 64-bit so that many large weights cannot
    // overflow. With nothing to draw from, the result is -1.
    for (int w : weights) sum += std::max(w, 0);
    if (sum <= 0) return -1;
    const std::int64_t r = std::uniform_int_distribution<std::int64_t>(0, sum - 1)(_random);
    if (showDebugLog) {
        Log::Info("[ABTest] sum: " + std::to_string(sum));
        Log::Info("[ABTest] ran: " + std::to_string(r));
    }
    int index = 0;
    std::int64_t before = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // Picks the last entry whose range starts at or before r. Weights 70, 20, 10 start at 0,
        // 70 and 90, so r = 75 gives index 1. An entry of weight zero shares its start with the
        // next one and is passed over.
        if (before <= r) index = static_cast<int>(i);
        before += std::max(weights[i], 0);
    }
    return index;
}

bool ABTestManagerBase::IsNewUser() const {
    bopper::Settings* store = StorageDataBase::Store();
    // Without a store there is no record of an earlier start, so the player counts as new.
    return !store || !store->HasKey(CHECK_NEW_USER_FOR_AB_TEST);
}

void ABTestManagerBase::Initialize(std::vector<ABTestModel> allABTests, bool firebaseOk) {
    lAllABTest = std::move(allABTests);
    curABTestModel.reset();
    if (showDebugLog) {
        for (const ABTestModel& test : lAllABTest)
            Log::Info("[ABTest] " + test.abName + ": " + test.state + ", opt: " + std::to_string(test.focusOpIdx));
    }
    // Asked before the key is written, since writing it is what changes the answer.
    const bool newUser = IsNewUser();
    if (newUser) StorageDataBase::SetInt(CHECK_NEW_USER_FOR_AB_TEST, 1);
    // A new player whose first start comes without the configuration never enters a test.
    if (newUser && firebaseOk) ChooseForNewUser();
    else ContinueStoredTest();
    init = true;
}

void ABTestManagerBase::ChooseForNewUser() {
    Log::Info("[ABTest] new user");
    std::vector<const ABTestModel*> running;
    for (const ABTestModel& test : lAllABTest)
        if (test.GetState() == ABTestState::RUN) running.push_back(&test);
    if (running.empty()) return;

    std::int64_t entering = 0;
    // Slot 0 means entering no test, so running[k] sits at slot k + 1. Tests of 20 and 30 percent
    // give 50, 20, 30. If the tests add up to more than 100, slot 0 drops to zero and they share
    // the draw in proportion.
    std::vector<int> weights{0};
    for (const ABTestModel* test : running) {
        entering += std::max(test->percentUser, 0);
        weights.push_back(test->percentUser);
    }
    weights[0] = static_cast<int>(std::max<std::int64_t>(100 - entering, 0));
    Log::Info("[ABTest] listPercent: " + std::to_string(weights.size()));
    const int chosen = GetIndexRandom(weights);
    Log::Info("[ABTest] ABChoose: " + std::to_string(chosen));
    if (chosen <= 0) {
        OnABTestChosen.Invoke(nullptr);
        return;
    }
    // A copy, so the option drawn next does not alter the entry in lAllABTest.
    curABTestModel = *running[static_cast<std::size_t>(chosen - 1)];
    ABTestModel& model = *curABTestModel;
    // The second draw picks the option within the test, by the test's own weights.
    model.focusOpIdx = GetIndexRandom(model.percentOpt);
    Log::Info("[ABTest] model.focusOpIdx: " + std::to_string(model.focusOpIdx));
    if (model.focusOpIdx >= 0 && static_cast<std::size_t>(model.focusOpIdx) < model.listOptName.size())
        OnABTestChosen.Invoke(&model);
    else
        Log::Info("[ABTest] EventName error");
    StoreCurrent(model);
    Log::Info("[ABTest] New user choose model " + model.abName + " focusOpIdx " + std::to_string(model.focusOpIdx));
}

void ABTestManagerBase::ContinueStoredTest() {
    bopper::Settings* store = StorageDataBase::Store();
    const std::string text = store ? store->GetString(ABTEST_CURRENT) : std::string();
    Log::Info("[ABTest] old user: " + text);
    if (text.empty()) return;
    std::optional<ABTestModel> stored;
    try {
        // Either kind of parse failure leaves stored empty, which is reported once below.
        stored = bopper::reflect::FromJson<ABTestModel>(nlohmann::json::parse(text));
    } catch (const bopper::reflect::JsonError&) {
    } catch (const nlohmann::json::exception&) {
    }
    if (!stored) {
        Log::Error("[ABTest] parse Json ABTEST_CURRENT error");
        return;
    }
    for (const ABTestModel& test : lAllABTest) {
        if (test.abName != stored->abName) continue;
        const std::string index = std::to_string(stored->focusOpIdx);
        // While the test runs, the stored copy wins, so the player keeps the option drawn at
        // first. In FOCUS the configured entry replaces it, along with its option. In another
        // state no test is taken up and the stored text stays as it was.
        if (test.GetState() == ABTestState::RUN) {
            curABTestModel = *stored;
            Log::Info("[ABTest] Old user continue model " + test.abName + " focusIdx " + index);
        } else if (test.GetState() == ABTestState::FOCUS) {
            curABTestModel = test;
            StoreCurrent(test);
            Log::Info("[ABTest] Old user update model " + test.abName + " focusIdx " + index);
        }
    }
}

void ABTestManagerBase::StoreCurrent(const ABTestModel& model) {
    if (StorageDataBase::Save(ABTEST_CURRENT, model) > 0) StorageDataBase::Store()->Save();
}

const ABTestModel* ABTestManagerBase::Find(const std::string& name) const {
    // The pointer refers into lAllABTest, so it holds only until Initialize replaces the list.
    for (const ABTestModel& test : lAllABTest)
        if (test.abName == name) return &test;
    return nullptr;
}

const ABTestModel* ABTestManagerBase::Answering(const std::string& name) const {
    const ABTestModel* named = Find(name);
    if (!named) return nullptr;
    // The player's own copy comes before the configured entry because it carries the drawn option.
    // A test the player is not in answers only in FOCUS.
    if (curABTestModel && curABTestModel->abName == name) return &*curABTestModel;
    return named->GetState() == ABTestState::FOCUS ? named : nullptr;
}

int ABTestManagerBase::GetABTestOption(const std::string& name) const {
    if (!init || !isEnabled) return -1;
    const ABTestModel* test = Answering(name);
    return test ? test->focusOpIdx : -1;
}

std::string ABTestManagerBase::GetABTestData(const std::string& name) const {
    if (!init) return {};
    const ABTestModel* test = Answering(name);
    // The option index can be -1 or lie past the end of the data list; both give an empty string.
    if (!test || test->focusOpIdx < 0 || static_cast<std::size_t>(test->focusOpIdx) >= test->listOptData.size()) return {};
    return test->listOptData[static_cast<std::size_t>(test->focusOpIdx)];
}

}  // namespace GFramework::ABTest
