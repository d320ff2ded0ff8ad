// Developer switches: each under its key and in its stored type, off unless exactly on.
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "menus/DevTool.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <functional>

namespace bopper {
namespace {

struct DevToolTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"devtool"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
};

struct Switch {
    const char* key;
    bool storedAsFloat;
    std::function<bool()> read;
    std::function<void(bool)> write;
};

const Switch kSwitches[] = {
    {"IS_AUTO_PLAY", true, DevTool::IsAutoPlay, DevTool::SetIsAutoPlay},
    {"IS_DEBUG", true, DevTool::IsDebug, DevTool::SetIsDebug},
    {"IS_DISABLE_ADS_ANDROID", false, DevTool::IsDisableAdsAndroid, DevTool::SetIsDisableAdsAndroid},
    {"IsOverloadFireBaseConfig", false, DevTool::IsOverloadFireBaseConfig, DevTool::SetIsOverloadFireBaseConfig},
};

TEST_F(DevToolTest, EverySwitchIsOffUntilWrittenAndIsStoredUnderItsKeyInItsType) {
    for (const Switch& s : kSwitches) {
        EXPECT_FALSE(s.read()) << s.key;
        s.write(true);
        EXPECT_TRUE(s.read()) << s.key;
        if (s.storedAsFloat) EXPECT_EQ(settings->GetFloat(s.key, -1.0f), 1.0f) << s.key;
        else EXPECT_EQ(settings->GetInt(s.key, -1), 1) << s.key;
        s.write(false);
        EXPECT_FALSE(s.read()) << s.key;
        EXPECT_TRUE(settings->HasKey(s.key)) << s.key;
    }
    EXPECT_FALSE(DevTool::IsSkipAds());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(DevToolTest, AutoPlayIsOnOnlyForAStoredOnePointZero) {
    struct Case {
        std::function<void()> store;
        bool on;
        bool warned;
    };
    const Case cases[] = {
        {[&] { settings->SetFloat("IS_AUTO_PLAY", 1.0f); }, true, false},
        {[&] { settings->SetFloat("IS_AUTO_PLAY", 0.5f); }, false, true},
        {[&] { settings->SetInt("IS_AUTO_PLAY", 1); }, false, true},  // the integer 1 is not the stored format
        {[&] { settings->SetFloat("IS_AUTO_PLAY", 0.0f); }, false, false},
    };
    for (const Case& c : cases) {
        StoredSettings::Bind(settings.get());  // forget what was reported
        log.Clear();
        c.store();
        EXPECT_EQ(DevTool::IsAutoPlay(), c.on);
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1 : 0);
    }
}

}  // namespace
}  // namespace bopper
