// AnalyticsCollector against a real HTTP server on loopback: the lines of a frame arrive as one
// JSON array; a 500 is retried after a back-off that doubles on the engine's clock and the events
// arrive once; a refused connection keeps them queued; a full queue drops its oldest with one
// warning; a 4xx drops the batch; no address posts nothing; an address that is neither https nor
// loopback is refused; the address never reaches the log.
#include "sdk/analytics/AnalyticsCollector.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/web/LoopbackServer.h"
#include "engine/web/WebClient.h"
#include "sdk/CorConfig.h"
#include "sdk/analytics/AnalyticsJournal.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane::QuorumSDK::Core {

using namespace bopper;
using bopper::test::LoopbackServer;
using bopper::test::StepUntil;
namespace {

// The server's side: every body posted, and the answers to give in turn (then 200).
struct Collected {
    // The handler runs on a server thread while the test reads on its own, so batches is read and
    // written under this lock.
    std::mutex mutex;
    std::vector<nlohmann::json> batches;
    // Answers by request number, set by a test before its first post. With {500, 503}, request 0
    // gets 500, request 1 gets 503, and request 2 is past the end and gets 200.
    std::vector<int> statuses;
    std::atomic<int> requests{0};

    void Route(httplib::Server& server) {
        server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            const std::size_t i = static_cast<std::size_t>(requests.load());
            const int status = i < statuses.size() ? statuses[i] : 200;
            // Only an accepted body is kept, so a batch that is retried appears once, when it
            // finally gets its 200.
            if (status == 200) batches.push_back(nlohmann::json::parse(req.body));
            res.status = status;
            res.set_content("{}", "application/json");
            // Raised last, so a test that sees the new count without taking the lock knows the
            // body has been recorded. The answer itself has yet to leave.
            ++requests;
        });
    }
    std::vector<nlohmann::json> Batches() {
        std::lock_guard lock(mutex);
        return batches;
    }
};

struct AnalyticsCollectorTest : ::testing::Test {
    LogCapture log;
    TemporaryFolder data{"bopper-collector"};
    // Declared before the server because the route holds a pointer to it: members are destroyed in
    // reverse, so the server goes first.
    Collected collected;
    LoopbackServer server;
    Engine engine;

    void SetUp() override {
        collected.Route(server.Routes());
        server.Start();
    }

    static std::string Line(int n) { return R"({"event":"e","n":)" + std::to_string(n) + "}"; }

    // No line of the log names the address.
    void ExpectAddressNotLogged(const std::string& url) const {
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.message.find(url), std::string::npos) << line.message;
            EXPECT_EQ(line.message.find("127.0.0.1:"), std::string::npos) << line.message;
        }
    }
};

TEST_F(AnalyticsCollectorTest, TheLinesOfAFrameArriveAsOneJsonArrayAndLaterOnesInTheNextBatch) {
    const std::string url = server.Url("/collect");
    auto collector = AnalyticsCollector::Create(engine, url);
    ASSERT_TRUE(collector);
    // No frame runs between these calls, so the three lines are queued together and leave as one
    // array. The fourth is added after they are delivered and so gets a batch of its own.
    for (int i = 0; i < 3; ++i) collector->Enqueue(Line(i));
    ASSERT_TRUE(StepUntil(engine, [&] { return collector->Delivered() == 3; }));
    collector->Enqueue(Line(3));
    ASSERT_TRUE(StepUntil(engine, [&] { return collector->Delivered() == 4; }));

    const auto batches = collected.Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0], nlohmann::json::parse("[" + Line(0) + "," + Line(1) + "," + Line(2) + "]"));
    EXPECT_EQ(batches[1], nlohmann::json::parse("[" + Line(3) + "]"));
    EXPECT_EQ(collector->Queued(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(AnalyticsCollectorHttps, ACollectorOverHttpsGetsTheBatchWithItsCertificateChecked) {
    LogCapture log;
    bopper::test::TestCertificate certificate;
    Collected collected;
    LoopbackServer server(&certificate);
    collected.Route(server.Routes());
    server.Start();
    Engine engine;
    // Has to come before the first post, or the client would not accept the test's certificate.
    engine.GetWeb().SetTrustedCertificates(certificate.pem);
    auto collector = AnalyticsCollector::Create(engine, server.Url("/collect"));
    ASSERT_TRUE(collector);
    collector->Enqueue(R"({"event":"secure"})");
    ASSERT_TRUE(StepUntil(engine, [&] { return collector->Delivered() == 1; }));
    EXPECT_EQ(collected.Batches().at(0)[0]["event"], "secure");
}

TEST_F(AnalyticsCollectorTest, AServerErrorIsRetriedAfterABackOffThatDoublesOnTheEngineClock) {
    collected.statuses = {500, 503};
    const std::string url = server.Url("/collect");
    auto collector = AnalyticsCollector::Create(engine, url);
    collector->Enqueue(Line(0));
    collector->Enqueue(Line(1));

    std::vector<double> arrivals;
    // Notes the engine's unscaled time at which each request was first seen: the first post, then
    // the two retries. The waits are therefore measured on the engine's clock and not in real
    // time.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(StepUntil(engine, [&] { return collected.requests >= n; }));
        arrivals.push_back(engine.GetTime().unscaledTime);
    }
    ASSERT_TRUE(StepUntil(engine, [&] { return collector->Delivered() == 2; }));
    // Seen from the frames: an answer may come in the frame after the one that saw its request.
    const double frame = 1.0 / 60.0;
    // Seeing a request and seeing its answer can each be a frame late, so the bounds give way by
    // two frames, 2/60 s or about 0.033 s. The second gap must reach twice the first delay, and
    // the upper bound on the first gap shows that the doubling had not already begun.
    EXPECT_GE(arrivals[1] - arrivals[0], AnalyticsCollector::kFirstRetrySeconds - 2 * frame);
    EXPECT_GE(arrivals[2] - arrivals[1], 2 * AnalyticsCollector::kFirstRetrySeconds - 2 * frame);
    EXPECT_LT(arrivals[1] - arrivals[0], 2 * AnalyticsCollector::kFirstRetrySeconds - 2 * frame);
    // The events arrive once, together.
    const auto batches = collected.Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].size(), 2u);
    // Success sets the delay back to zero. Two failures gave one warning, which names the first
    // status, 500; the 503 after it is silent.
    EXPECT_EQ(collector->RetryDelay(), 0.0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "posting analytics events failed (HttpError 500)"));
    ExpectAddressNotLogged(url);
}

TEST_F(AnalyticsCollectorTest, ARefusedConnectionKeepsTheEventsQueuedAndAFullQueueDropsTheOldestWithOneWarning) {
    const std::string url = "http://127.0.0.1:" + std::to_string(bopper::test::UnusedPort()) + "/collect";
    auto collector = AnalyticsCollector::Create(engine, url);
    collector->Enqueue(Line(0));
    // A delay above zero is the sign that the refused post has been noticed.
    ASSERT_TRUE(StepUntil(engine, [&] { return collector->RetryDelay() > 0.0; }));
    EXPECT_EQ(collector->Queued(), 1u);
    EXPECT_EQ(collector->Delivered(), 0u);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "they stay queued"));

    for (int i = 1; i < static_cast<int>(AnalyticsCollector::kMaxQueued) + 5; ++i) collector->Enqueue(Line(i));
    EXPECT_EQ(collector->Queued(), AnalyticsCollector::kMaxQueued);
    EXPECT_EQ(collector->Dropped(), 5u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "the oldest are dropped"));
    ExpectAddressNotLogged(url);
}

TEST_F(AnalyticsCollectorTest, ABatchTheCollectorRefusesIsDroppedAndTheNextStillGoes) {
    collected.statuses = {400};
    auto collector = AnalyticsCollector::Create(engine, server.Url("/collect"));
    collector->Enqueue(Line(0));
    // A 400 is taken as a refusal of the batch itself: it is dropped and not retried, so it cannot
    // hold up the next.
    ASSERT_TRUE(StepUntil(engine, [&] { return collector->Dropped() == 1; }));
    collector->Enqueue(Line(1));
    ASSERT_TRUE(StepUntil(engine, [&] { return collector->Delivered() == 1; }));
    EXPECT_EQ(collected.Batches().at(0), nlohmann::json::parse("[" + Line(1) + "]"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "refused a batch of 1 analytics events (HTTP 400)"));
}

TEST_F(AnalyticsCollectorTest, AnAddressThatIsNeitherHttpsNorLoopbackIsRefusedWithAWarning) {
    const std::string url = "http://collector.example.org/collect?key=secret";
    EXPECT_FALSE(AnalyticsCollector::Create(engine, url));
    // A loopback host does not help when the scheme is ftp. Each of the two refusals gives its own
    // warning, which names the setting and not the address.
    EXPECT_FALSE(AnalyticsCollector::Create(engine, "ftp://127.0.0.1/collect"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "the address in analytics.collectorUrl is refused"));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.message.find("example.org"), std::string::npos);
        EXPECT_EQ(line.message.find("secret"), std::string::npos);
    }
}

// The journal shared by the back ends posts when the setting names an address, and not otherwise.
TEST_F(AnalyticsCollectorTest, TheSharedJournalPostsOnlyWhenTheSettingNamesAnAddress) {
    engine.GetApplication().persistentDataPath = data.Path().string();
    auto settings = Settings::Open(data.Path());
    CorConfig::Bind(settings.get());
    {
        auto journal = AnalyticsJournal::Shared();
        EXPECT_EQ(journal->Collector(), nullptr);
        journal->Append("firebase", "kept_only", {}, "");
        // While the first handle is held, Shared() gives the same journal. The block ends before
        // the setting is written, and the next Shared() gives a journal that has a collector.
        EXPECT_EQ(AnalyticsJournal::Shared(), journal);
    }
    settings->SetString(AnalyticsJournal::kCollectorUrlKey, server.Url("/collect"));
    {
        auto journal = AnalyticsJournal::Shared();
        ASSERT_NE(journal->Collector(), nullptr);
        journal->Append("firebase", "posted", {}, "");
        ASSERT_TRUE(StepUntil(engine, [&] { return journal->Collector()->Delivered() == 1; }));
    }
    // Bind was given a bare pointer, so it is cleared while settings is still alive.
    CorConfig::Bind(nullptr);
    const auto batches = collected.Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0][0]["event"], "posted");
    EXPECT_EQ(collected.requests, 1);
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
