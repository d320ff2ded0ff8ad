// IDFAHelper and ATTManager on a desktop: the permission counts as asked for and granted.
#include "services/IDFAHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "services/ATTManager.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// The helper's state is static, so it is shared by the whole process and outlives this test.
TEST(IDFAHelper, InitLogsAndGrants) {
    LogCapture log;
    // Both queries already answer true before Init has run.
    EXPECT_TRUE(IDFAHelper::HasRequested());
    EXPECT_TRUE(IDFAHelper::AllowedIDFAPermission());
    EXPECT_EQ(IDFAHelper::TARGET_IOS_VERSION, (IDFAVersion{14, 0}));
    IDFAHelper::Init(false);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "[IDFA] Init!"));
    EXPECT_TRUE(IDFAHelper::hasRequested && IDFAHelper::requestPermissionComplete && IDFAHelper::allowedIDFAPermission);
    EXPECT_FALSE(IDFAHelper::enableIDFA);
    // The reported version stays below the 14.0 target, and permission is granted all the same.
    EXPECT_EQ(IDFAHelper::currentVersion, (IDFAVersion{1, 0}));
    IDFAHelper::ResquestIDFAPermission();
    // A second Init is allowed and takes over the new argument.
    IDFAHelper::Init(true);
    EXPECT_TRUE(IDFAHelper::enableIDFA);

    Engine engine;
    engine.GetSceneManager().CreateObject("ATT").AddComponent<ATTManager>();
    engine.RunFrames(2);
    // Covers the whole test, including the two frames the manager ran.
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace bopper
