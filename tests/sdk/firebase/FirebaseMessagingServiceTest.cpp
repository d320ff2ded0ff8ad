// FirebaseMessagingService in the container, on our messaging back end: the asset's topics
// subscribed in order and kept in the settings (a bad name refused), the permission granted at
// once, a token made once and kept, and a message only when one is injected.
#include "sdk/firebase/FirebaseMessagingService.h"

#include "SdkRun.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

namespace Corvane::QuorumSDK::Core {
namespace {

using bopper::LogLevel;

struct FirebaseMessagingServiceTest : ::testing::Test {
    bopper::LogCapture log;
    bopper::TemporaryFolder data{"messaging"};
    bopper::TemporaryFolder assets{"messaging-assets"};

    // One run up to its service's permission line; the callbacks it heard.
    struct Heard {
        std::vector<std::string> tokens;
        std::vector<FirebaseMessage> messages;
    };
    FirebaseMessagingService* Start(test::SdkRun& run, Heard& heard) {
        log.Clear();
        run.Start();
        auto* service = run.container->GetRequiredService<FirebaseMessagingService>();
        if (!service) return nullptr;
        service->OnTokenReceived() = [&heard](const std::string& token) { heard.tokens.push_back(token); };
        service->OnMessageReceived() = [&heard](const FirebaseMessage& m) { heard.messages.push_back(m); };
        run.StepUntil([&] { return log.Contains(LogLevel::Log, "[FirebaseMessaging] RequestPermissionAsync done"); }, 20);
        return service;
    }
};

TEST_F(FirebaseMessagingServiceTest, TopicsAreKeptTheTokenMadeOnceAndOnlyInjectedMessagesArrive) {
    test::WriteFile(assets.Path() / "FirebaseMessagingConfig.json", R"({"Topics": ["all_players", "bad topic!", "week_1"]})");
    std::string firstToken;
    {
        test::SdkRun run(data.Path(), assets.Path());
        Heard heard;
        FirebaseMessagingService* service = Start(run, heard);
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->GetStatus(), ServiceStatus::Available);
        EXPECT_TRUE(log.Contains(LogLevel::Log, "[FirebaseMessaging] Firebase Messaging Initialized"));
        EXPECT_TRUE(log.Contains(LogLevel::Log, "[FirebaseMessaging] SubscribeAsync all_players"));
        EXPECT_TRUE(log.Contains(LogLevel::Log, "[FirebaseMessaging] SubscribeAsync week_1"));
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "is not a topic name; not subscribed"));
        EXPECT_EQ(run.settings->GetString("messaging.topics"), "all_players,week_1");
        ASSERT_EQ(heard.tokens.size(), 1u);
        firstToken = heard.tokens[0];
        EXPECT_EQ(firstToken.size(), 32u);
        EXPECT_EQ(run.settings->GetString("messaging.token"), firstToken);

        run.engine.RunFrames(30);
        EXPECT_TRUE(heard.messages.empty());  // no push transport: nothing arrives by itself
        run.messaging->InjectMessage({"sender", "m-1", {{"song", "Moonlit"}}, "New song", "Moonlit is out"});
        EXPECT_TRUE(heard.messages.empty());  // delivered in a later frame
        run.engine.StepFrame();
        ASSERT_EQ(heard.messages.size(), 1u);
        EXPECT_EQ(heard.messages[0].MessageId, "m-1");
        EXPECT_EQ(heard.messages[0].Data.at("song"), "Moonlit");
        EXPECT_EQ(heard.tokens.size(), 1u);
    }
    // The next start: the same token, the topics still there and not repeated.
    test::SdkRun next(data.Path(), assets.Path());
    Heard heard;
    ASSERT_NE(Start(next, heard), nullptr);
    EXPECT_EQ(heard.tokens, std::vector<std::string>{firstToken});
    EXPECT_EQ(next.settings->GetString("messaging.topics"), "all_players,week_1");
}

TEST_F(FirebaseMessagingServiceTest, TheShippedAssetSubscribesEveryPlayerToOneTopic) {
    test::SdkRun run(data.Path(), assets.Path());
    Heard heard;
    ASSERT_NE(Start(run, heard), nullptr);
    EXPECT_EQ(run.settings->GetString("messaging.topics"), "all_players");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
