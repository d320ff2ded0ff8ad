// CorConfig: the app-group id comes from the stored settings, empty when none is stored.
#include "sdk/CorConfig.h"

#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace Corvane::QuorumSDK::Core {

// The engine's types, unqualified in these tests.
using namespace bopper;
namespace {

TEST(CorConfigTest, TheAppGroupIdIsAStoredSettingEmptyByDefault) {
    TemporaryFolder folder("bopper-corconfig");
    auto settings = Settings::Open(folder.Path());
    ASSERT_TRUE(settings);
    CorConfig::LoadFrom(*settings);
    EXPECT_EQ(CorConfig::APP_GROUP_ID, "");
    settings->SetString(CorConfig::kAppGroupIdKey, "group.bopper");
    CorConfig::LoadFrom(*settings);
    EXPECT_EQ(CorConfig::APP_GROUP_ID, "group.bopper");
    CorConfig::APP_GROUP_ID.clear();
    EXPECT_EQ(CorConfig::TEXT_DISPLAY_LIMIT, 20);
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
