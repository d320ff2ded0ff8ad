// RemoteConfigBackend against a real server on loopback: a document's members in order with their
// JSON text, activation, defaults after the active keys, every kind of failed fetch (warned by
// size, never by its text), the cache, throttling, the latest fetch's status, the built-in
// document, and completions that never run inside the call.
#include "sdk/firebase/RemoteConfigBackend.h"

#include "SdkRun.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>

namespace Corvane::QuorumSDK::Core {
namespace {

using bopper::LogLevel;
using Strings = std::vector<std::string>;

// Runs RemoteConfigBackend's fetch and activation against an HTTP server in the same process, with
// a clock the tests move by hand. Requests to /doc.json are counted and answered with the current
// `body` and `status`: a test sets these, calls Fetch, which steps the engine until the completion
// arrives, then Activate, and reads Keys, GetValue and Info. The handler runs on the server's
// thread, so `body` and `status` must be assigned before the fetch that reads them starts. `run`
// takes its paths from the two folders and `backend` refers into `run`, so their declaration order
// must stay.
struct RemoteConfigBackendTest : ::testing::Test {
    bopper::LogCapture log;
    bopper::TemporaryFolder data{"remote-config"};
    bopper::TemporaryFolder assets{"remote-config-assets"};
    test::SdkRun run{data.Path(), assets.Path()};
    RemoteConfigBackend& backend = *run.remoteConfig;
    bopper::test::LoopbackServer server;
    std::atomic<int> requests{0};
    std::string body;
    int status = 200;
    std::chrono::system_clock::time_point clock = std::chrono::system_clock::from_time_t(1'000'000'000);

    void SetUp() override {
        // Captures the fixture rather than a time, so a later `clock +=` reaches the back end
        // without setting this again.
        backend.now = [this] { return clock; };
        server.Routes().Get("/doc.json", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.status = status;
            res.set_content(body, "application/json");
        });
        server.Start();
        run.settings->Override("remoteConfig.url", server.Url("/doc.json"));
    }
    // Fetches and waits for the completion.
    std::optional<TaskStatus> Fetch(double cacheSeconds = 0.0) {
        std::optional<TaskStatus> got;
        backend.FetchAsync(std::chrono::duration<double>(cacheSeconds), [&](TaskStatus s) { got = s; });
        EXPECT_FALSE(got) << "a completion ran inside the call";
        // If the frame limit runs out first, `got` stays empty and the caller's comparison with a
        // TaskStatus fails instead of the test hanging.
        run.StepUntil([&] { return got.has_value(); });
        return got;
    }
    // Steps frames until the completion reports whether the active values changed. The task status
    // is dropped, and a completion that does not come in time also reads as false.
    bool Activate() {
        std::optional<bool> changed;
        backend.ActivateAsync([&](TaskStatus, bool c) { changed = c; });
        run.StepUntil([&] { return changed.has_value(); });
        return changed.value_or(false);
    }
};

TEST_F(RemoteConfigBackendTest, TheDocumentsMembersAreTheParametersInOrderOnceActivated) {
    body = R"({"songMode": [{"Id": "a"}], "config": {"AdsInterval": 30}, "title": "Hi \"you\"", "rate": 1.5, "on": true})";
    EXPECT_EQ(Fetch(), TaskStatus::Completed);
    EXPECT_EQ(backend.Info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_EQ(backend.Info().fetchTime, clock);
    EXPECT_TRUE(backend.Keys().empty());  // fetched, not active yet
    EXPECT_TRUE(Activate());
    EXPECT_EQ(backend.Keys(), (Strings{"songMode", "config", "title", "rate", "on"}));
    EXPECT_EQ(backend.GetValue("songMode").StringValue, R"([{"Id":"a"}])");
    EXPECT_EQ(backend.GetValue("config").StringValue, R"({"AdsInterval":30})");
    // A string member keeps its quotes and escapes, since the value is the member's JSON text; a
    // string default comes back bare, as `text` does in the next test.
    EXPECT_EQ(backend.GetValue("title").StringValue, R"("Hi \"you\"")");
    EXPECT_EQ(backend.GetValue("rate").DoubleValue(), 1.5);
    EXPECT_TRUE(backend.GetValue("on").BooleanValue());
    EXPECT_EQ(backend.GetValue("config").Source, ValueSource::RemoteValue);
    EXPECT_FALSE(Activate());  // nothing new
}

TEST_F(RemoteConfigBackendTest, DefaultsAreListedAfterTheActiveKeysAndAnswerWhereTheyHaveNoValue) {
    body = R"({"b": 1, "a": 2})";
    backend.SetDefaultsAsync({{"a", std::int64_t{7}}, {"z", true}, {"w", 0.25}, {"s", std::string("text")}});
    // Read without stepping a frame, so the defaults must be in place when SetDefaultsAsync
    // returns.
    EXPECT_EQ(backend.Keys(), (Strings{"a", "z", "w", "s"}));
    ASSERT_EQ(Fetch(), TaskStatus::Completed);
    Activate();
    // `b` and `a` keep the document's order, then come the defaults not yet listed. `a` has a
    // default too but appears once, and its remote 2 wins over the default 7.
    EXPECT_EQ(backend.Keys(), (Strings{"b", "a", "z", "w", "s"}));
    EXPECT_EQ(backend.GetValue("a").LongValue(), 2);
    EXPECT_EQ(backend.GetValue("z").StringValue, "true");
    EXPECT_EQ(backend.GetValue("z").Source, ValueSource::DefaultValue);
    EXPECT_EQ(backend.GetValue("w").StringValue, "0.25");
    EXPECT_EQ(backend.GetValue("s").StringValue, "text");
    const ConfigValue none = backend.GetValue("missing");
    EXPECT_EQ(none.StringValue, "");
    EXPECT_EQ(none.Source, ValueSource::StaticValue);
}

TEST_F(RemoteConfigBackendTest, AFailedFetchKeepsWhatWasFetchedAndSaysWhyWithoutTheText) {
    body = R"({"kept": 1})";
    ASSERT_EQ(Fetch(), TaskStatus::Completed);
    Activate();
    struct Case {
        int status;
        std::string body;
        std::string warning;
    };
    // The first two and the last fail in the fetch itself, the others after a 200 reply whose text
    // cannot be used. Sizes are the bytes of the body: `["secret-text"]` is 11 characters, two
    // quotes and two brackets, so 15. An expected text ending in `(` is only a prefix of the
    // warning. The last body passes the limit by a single byte.
    const Case cases[] = {
        {404, "secret-text", "[RemoteConfig] the fetch failed: HttpError (status 404)"},
        {500, "secret-text", "[RemoteConfig] the fetch failed: HttpError (status 500)"},
        {200, "{\"a\": secret-text}", "[RemoteConfig] the fetched document is not used (18 bytes): it is not JSON ("},
        {200, "[\"secret-text\"]", "[RemoteConfig] the fetched document is not used (15 bytes): it is not a JSON object but an array"},
        {200, "\"secret-text\"", "[RemoteConfig] the fetched document is not used (13 bytes): it is not a JSON object but a single value"},
        {200, "", "[RemoteConfig] the fetched document is not used (0 bytes): it is not JSON ("},
        {200, std::string(RemoteConfigBackend::kMaxDocumentBytes + 1, ' '), "[RemoteConfig] the fetch failed: TooLarge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        // Without this, a warning from an earlier case could satisfy the check of a later one.
        log.Clear();
        status = c.status;
        body = c.body;
        EXPECT_EQ(Fetch(), TaskStatus::Faulted);
        EXPECT_EQ(backend.Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(backend.Info().lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, c.warning));
        for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("secret"), std::string::npos) << line.message;
        // A failed fetch leaves nothing new to activate, so the document from before the loop
        // stays active through all seven cases.
        EXPECT_FALSE(Activate());
        EXPECT_EQ(backend.Keys(), Strings{"kept"});
    }
}

TEST_F(RemoteConfigBackendTest, AnAddressThatMayNotBeFetchedOrAServerThatIsNotThereFails) {
    for (const std::string& url : {std::string("http://config.example.com/doc.json"),
                                  "http://127.0.0.1:" + std::to_string(bopper::test::UnusedPort()) + "/doc.json"}) {
        SCOPED_TRACE(url);
        log.Clear();
        run.settings->Override("remoteConfig.url", url);
        EXPECT_EQ(Fetch(), TaskStatus::Faulted);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[RemoteConfig] the fetch failed: "));
        // The address is a setting: the back end's own lines do not name it.
        for (const auto& line : log.Lines()) {
            if (line.message.starts_with("[RemoteConfig]")) {
                EXPECT_EQ(line.message.find("example"), std::string::npos);
            }
        }
    }
}

TEST_F(RemoteConfigBackendTest, AFetchWithinTheCacheExpirationAnswersFromTheLastOne) {
    body = R"({"a": 1})";
    ASSERT_EQ(Fetch(3600), TaskStatus::Completed);
    // 59 minutes lie within the 3600 s, so the count stays at 1; two more make 61 and the server
    // is asked again.
    clock += std::chrono::minutes(59);
    ASSERT_EQ(Fetch(3600), TaskStatus::Completed);
    EXPECT_EQ(requests, 1);
    clock += std::chrono::minutes(2);
    ASSERT_EQ(Fetch(3600), TaskStatus::Completed);
    EXPECT_EQ(requests, 2);
    ASSERT_EQ(Fetch(0), TaskStatus::Completed);  // no cache: always asks
    EXPECT_EQ(requests, 3);
}

TEST_F(RemoteConfigBackendTest, AServerThatThrottlesIsNotAskedAgainUntilTheThrottleEnds) {
    status = 429;
    // Being throttled does not fault the task: it ends Completed, and only Info tells of it, with
    // Failure and the Throttled reason.
    ASSERT_EQ(Fetch(), TaskStatus::Completed);
    EXPECT_EQ(backend.Info().lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(backend.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(backend.Info().throttledEndTime, clock + RemoteConfigBackend::kThrottleSeconds);
    clock += std::chrono::seconds(59);
    // 59 s after the 429 the back end answers without a request; at 61 s, past the throttle's end,
    // it asks again and the count goes from 1 to 2.
    ASSERT_EQ(Fetch(), TaskStatus::Completed);
    EXPECT_EQ(requests, 1);
    status = 200;
    body = R"({"a": 1})";
    clock += std::chrono::seconds(2);
    ASSERT_EQ(Fetch(), TaskStatus::Completed);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(backend.Info().lastFetchStatus, LastFetchStatus::Success);
}

TEST_F(RemoteConfigBackendTest, TheStatusIsTheLatestFetchsPendingWhileItIsInFlight) {
    // The handler holds a copy while the test opens its own, so copies of a Gate must share one
    // state.
    bopper::test::Gate release;
    server.Routes().Get("/slow.json", [release](const httplib::Request&, httplib::Response& res) {
        release.Wait();
        res.set_content(R"({"slow": 1})", "application/json");
    });
    body = R"({"fast": 1})";
    std::optional<TaskStatus> first, second;
    backend.FetchAsync(std::chrono::seconds(0), [&](TaskStatus s) { first = s; });
    // The first fetch must have taken its address by now. Were it read later, both fetches would
    // wait at the gate and the next assertion would fail.
    run.settings->Override("remoteConfig.url", server.Url("/slow.json"));
    backend.FetchAsync(std::chrono::seconds(0), [&](TaskStatus s) { second = s; });
    ASSERT_TRUE(run.StepUntil([&] { return first.has_value(); }));
    // The first fetch has completed, yet its result must not overwrite the state of the newer one.
    EXPECT_EQ(backend.Info().lastFetchStatus, LastFetchStatus::Pending);
    release.Open();
    ASSERT_TRUE(run.StepUntil([&] { return second.has_value(); }));
    EXPECT_EQ(backend.Info().lastFetchStatus, LastFetchStatus::Success);
    Activate();
    // The later document replaces the earlier one whole; `fast` was fetched but never activated,
    // so it does not appear.
    EXPECT_EQ(backend.Keys(), Strings{"slow"});
}

TEST_F(RemoteConfigBackendTest, WithoutAnAddressTheBuiltInDocumentIsTheFetchedOne) {
    run.settings->Override("remoteConfig.url", "");
    test::WriteFile(assets.Path() / "configs" / "firebaseconfig.json", R"({"config": {"AdsInterval": 12}, "songMode": []})");
    ASSERT_EQ(Fetch(), TaskStatus::Completed);
    Activate();
    EXPECT_EQ(backend.Keys(), (Strings{"config", "songMode"}));
    EXPECT_EQ(requests, 0);

    // The next fetch has to read the rewritten file anew. `[1]` is valid JSON but an array, so it
    // is refused like a fetched one.
    test::WriteFile(assets.Path() / "configs" / "firebaseconfig.json", "[1]");
    EXPECT_EQ(Fetch(), TaskStatus::Faulted);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[RemoteConfig] the built-in document is not used (3 bytes)"));
    backend.resources = nullptr;
    EXPECT_EQ(Fetch(), TaskStatus::Faulted);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "the built-in document configs/firebaseconfig cannot be read"));
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
