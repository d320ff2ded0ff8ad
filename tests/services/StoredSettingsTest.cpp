// Typed reads of the stored settings: a value of another type reads as the default and is
// reported once per store; with no store bound everything reads as its default.
#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

TEST(StoredSettings, AValueOfAnotherTypeReadsAsTheDefaultAndIsReportedOnce) {
    LogCapture log;
    TemporaryFolder folder{"stored"};
    auto settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    settings->SetString("Score", "high");
    settings->SetInt("Switch", 1);
    settings->SetFloat("Text", 0.0f);

    EXPECT_EQ(StoredSettings::GetInt("Test", "Score", 7), 7);
    EXPECT_EQ(StoredSettings::GetInt("Test", "Score", 7), 7);
    EXPECT_EQ(StoredSettings::GetFloat("Test", "Switch", 0.0f), 0.0f);
    EXPECT_EQ(StoredSettings::GetString("Test", "Text"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Test] | stored 'Score' is not an integer; its default is used"));

    // Values of the right type, zero and empty included, read as they are, silently.
    settings->SetInt("Zero", 0);
    settings->SetString("Empty", "");
    EXPECT_EQ(StoredSettings::GetInt("Test", "Zero", 7), 0);
    EXPECT_EQ(StoredSettings::GetString("Test", "Empty"), std::string());
    EXPECT_EQ(StoredSettings::GetInt("Test", "Absent", 7), 7);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST(StoredSettings, WithNoStoreBoundReadsGiveDefaultsAndWritesAreLostWithOneError) {
    LogCapture log;
    StoredSettings::Bind(nullptr);
    StoredSettings::SetInt("Score", 5);
    EXPECT_EQ(StoredSettings::GetInt("Test", "Score", 0), 0);
    EXPECT_EQ(StoredSettings::GetString("Test", "Score"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

}  // namespace
}  // namespace bopper
