// The developer panel's pass phrases: salted digests in the settings (the build's default when
// none are stored), matched after trimming and lower-casing, and a lockout of a minute on the
// virtual clock after five wrong tries in a row.
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/time/Time.h"
#include "menus/PassPhraseGuard.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bopper {
namespace {

using Verdict = PassPhraseGuard::Verdict;

// 1/64 s is exact in binary, so a minute is exactly 3840 frames.
constexpr int kFps = 64;

struct PassPhraseGuardTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder folder{"passphrase"};
    std::unique_ptr<Settings> settings = Settings::Open(folder.Path());
    StoredSettings::Scope bound{*settings};
    HeadlessPlatform platform{kFps};
    Engine engine{platform};

    void SetUp() override {
        settings->SetString("DEV_TOOL_PASS_HASHES", PassPhraseGuard::MakeEntry("tester", "salt-one") + ";" +
                                                        PassPhraseGuard::MakeEntry("424242", "salt-two"));
    }
    PassPhraseGuard& Guard() { return *PassPhraseGuard::Instance(); }
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds * kFps)); }
};

TEST_F(PassPhraseGuardTest, MatchesTrimmedAndLowerCased) {
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"tester", true},     {"  tester  ", true}, {"TESTER", true},    {"\tTeStEr\r\n", true},
        {"424242", true},     {" 424242", true},    {"tes ter", false},  {"testers", false},
        {"tester!", false},   {"4242420", false},   {"", false},         {"   ", false},
        {"salt-onetester", false},
    };
    for (const Case& c : cases) EXPECT_EQ(PassPhraseGuard::Matches(c.typed), c.accepted) << '"' << c.typed << '"';
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// The digest is SHA-256 of the salt's bytes and then the phrase, as any tool can make it.
TEST_F(PassPhraseGuardTest, AnEntryIsTheSaltAndTheDigestOfSaltAndPhrase) {
    EXPECT_EQ(PassPhraseGuard::MakeEntry("abc", "s"),
              "sha256:73:cf0bbce2b0833f47b48155c56a549459af12f1724088f0246d837ec199eb787a");
    EXPECT_EQ(PassPhraseGuard::MakeEntry(" ABC ", "s"), PassPhraseGuard::MakeEntry("abc", "s"));
    EXPECT_NE(PassPhraseGuard::MakeEntry("abc", "s"), PassPhraseGuard::MakeEntry("abc", "t"));
}

TEST_F(PassPhraseGuardTest, WithoutTheSettingTheBuildsTwoDigestsApply) {
    settings->DeleteKey("DEV_TOOL_PASS_HASHES");
    const auto entries = PassPhraseGuard::AcceptedEntries();
    ASSERT_EQ(entries.size(), 2u);
    // Each with a salt of its own, so the two digests say nothing about each other.
    EXPECT_GE(entries[0].salt.size(), 16u);
    EXPECT_NE(entries[0].salt, entries[1].salt);
    // Not a phrase in clear: every entry of the default is a digest.
    EXPECT_EQ(std::string(PassPhraseGuard::DefaultHashes()).find_first_not_of("sha256:0123456789abcdef;"),
              std::string::npos);
    EXPECT_FALSE(PassPhraseGuard::Matches("tester"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(PassPhraseGuardTest, MalformedEntriesAreSkippedAndNoneLeftAcceptsNothing) {
    const std::string good = PassPhraseGuard::MakeEntry("tester", "salt-one");
    struct Case {
        std::string stored;
        std::size_t usable;
        const char* warning;
    };
    const Case cases[] = {
        {good + "; sha256:zz:00 ;md5:00:00", 1, "has 2 entries that are not"},
        {" " + good + " ;; ", 1, nullptr},
        {good.substr(0, good.size() - 2), 0, "holds no usable"},  // a digest cut short
        {"sha256::" + good.substr(good.rfind(':') + 1), 0, "holds no usable"},  // no salt
        {"tester", 0, "holds no usable"},
        {"", 0, "holds no usable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredSettings::Bind(settings.get());  // forget what was reported
        log.Clear();
        settings->SetString("DEV_TOOL_PASS_HASHES", c.stored);
        EXPECT_EQ(PassPhraseGuard::AcceptedEntries().size(), c.usable);
        EXPECT_EQ(PassPhraseGuard::Matches("tester"), c.usable > 0);
        if (c.warning) EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, c.warning));
        else EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

TEST_F(PassPhraseGuardTest, FiveWrongTriesLockItForAMinuteOfTheGameClock) {
    for (int i = 1; i < PassPhraseGuard::MaxWrongTries; ++i) {
        EXPECT_EQ(Guard().Try("wrong"), Verdict::Refused);
        EXPECT_EQ(Guard().WrongTriesLeft(), PassPhraseGuard::MaxWrongTries - i);
    }
    EXPECT_FALSE(Guard().IsLockedOut());
    EXPECT_EQ(Guard().Try("wrong"), Verdict::Refused);
    EXPECT_TRUE(Guard().IsLockedOut());
    EXPECT_EQ(Guard().LockoutSecondsLeft(), 60);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[DevTool] | OnLoginWithPass | 5 wrong pass phrases in a row; "
                                                "the panel refuses for 60 s"));

    // Locked: even the right phrase is not looked at.
    EXPECT_EQ(Guard().Try("tester"), Verdict::LockedOut);
    RunSeconds(30.5);
    EXPECT_EQ(Guard().LockoutSecondsLeft(), 30);
    EXPECT_EQ(Guard().Try("tester"), Verdict::LockedOut);
    RunSeconds(29.0);
    EXPECT_EQ(Guard().LockoutSecondsLeft(), 1);
    EXPECT_EQ(Guard().Try("tester"), Verdict::LockedOut);
    RunSeconds(0.5);
    EXPECT_FALSE(Guard().IsLockedOut());
    EXPECT_EQ(Guard().WrongTriesLeft(), PassPhraseGuard::MaxWrongTries);
    EXPECT_EQ(Guard().Try("tester"), Verdict::Accepted);
}

TEST_F(PassPhraseGuardTest, TheLockoutRunsOnWhileTheGameIsFrozen) {
    for (int i = 0; i < PassPhraseGuard::MaxWrongTries; ++i) Guard().Try("wrong");
    engine.GetTime().timeScale = 0.0;
    RunSeconds(60.0);
    EXPECT_EQ(Guard().Try("tester"), Verdict::Accepted);
}

TEST_F(PassPhraseGuardTest, ARightPhraseOrAFinishedLockoutStartsTheCountAgain) {
    for (int i = 0; i < PassPhraseGuard::MaxWrongTries - 1; ++i) Guard().Try("wrong");
    EXPECT_EQ(Guard().Try("TESTER"), Verdict::Accepted);
    for (int i = 0; i < PassPhraseGuard::MaxWrongTries - 1; ++i) Guard().Try("wrong");
    EXPECT_FALSE(Guard().IsLockedOut());
    Guard().Try("wrong");
    RunSeconds(60.0);
    // A fresh run of five: four more wrong tries do not lock it again.
    for (int i = 0; i < PassPhraseGuard::MaxWrongTries - 1; ++i) EXPECT_EQ(Guard().Try("wrong"), Verdict::Refused);
    EXPECT_FALSE(Guard().IsLockedOut());
}

TEST_F(PassPhraseGuardTest, BlankTriesAreNotCounted) {
    for (int i = 0; i < 3 * PassPhraseGuard::MaxWrongTries; ++i)
        EXPECT_EQ(Guard().Try(i % 2 ? "" : "  \t"), Verdict::Empty);
    EXPECT_FALSE(Guard().IsLockedOut());
    EXPECT_EQ(Guard().WrongTriesLeft(), PassPhraseGuard::MaxWrongTries);
}

TEST_F(PassPhraseGuardTest, NoTypedTextReachesTheLog) {
    for (const char* typed : {"secret-one", "SECRET-TWO", "s3cr3t", "tester", "secret-five", "secret-six"})
        Guard().Try(typed);
    for (const LogCapture::Line& line : log.Lines()) {
        for (const char* typed : {"secret", "SECRET", "s3cr3t", "tester"})
            EXPECT_EQ(line.message.find(typed), std::string::npos) << line.message;
    }
}

}  // namespace
}  // namespace bopper
