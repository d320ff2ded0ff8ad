// ABTestModel: one A/B test as the remote configuration describes it (its options, their data and
// weights, the share of new players who enter it, its state and chosen option), and its state's
// names. Stored under "ABTEST_CURRENT" as the player's own test.
#pragma once

#include "engine/reflect/ClassInfo.h"

#include <string>
#include <vector>

namespace GFramework::ABTest {

enum class ABTestState { NONE = 0, STOP = 1, RUN = 2, FOCUS = 3 };

struct ABTestModel {
    std::string abName;
    std::vector<std::string> listOptName;
    std::vector<std::string> listOptData;
    std::vector<int> percentOpt;
    int percentUser = 10;
    std::string state = "FOCUS";
    int focusOpIdx = -1;

    // The parsed `state`, cached: exact names; another name warns (name + " undefined") and
    // counts as STOP.
    ABTestState GetState() const;

    static const bopper::reflect::ClassInfo<ABTestModel>& Reflection();

private:
    mutable ABTestState _state = ABTestState::NONE;
};

}  // namespace GFramework::ABTest
