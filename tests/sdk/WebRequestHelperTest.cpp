// WebRequestHelper: the SDK layer's requests against a real server on loopback — the headers each
// one sends (over verified TLS, the only way tokens travel), its log line and its answer; error
// bodies read into the error record; failures that end the task.
#include "sdk/WebRequestHelper.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/web/LoopbackServer.h"
#include "sdk/Development.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace Corvane::QuorumSDK::Core {

// The engine's types, unqualified in these tests.
using namespace bopper;
namespace {

using test::LoopbackServer;
using test::StepUntil;

class WebRequestHelperTest : public ::testing::Test {
protected:
    // timeoutMs is static and shared by the whole test program, so the short value set here would
    // leak into later tests if TearDown did not put 30 seconds back. 200 ms keeps the test of a
    // late answer short.
    void SetUp() override { WebRequestHelper::timeoutMs = 200; }
    void TearDown() override { WebRequestHelper::timeoutMs = 30'000; }

    bool Wait(const WebTask& task) { return StepUntil(engine, [&] { return task.IsDone(); }); }

    LogCapture log;
    Engine engine;
};

class WebRequestHelperTlsTest : public WebRequestHelperTest {
protected:
    void SetUp() override {
        WebRequestHelperTest::SetUp();
        // The client checks the server's certificate, so it has to be told to accept this one
        // before the first request goes out.
        engine.GetWeb().SetTrustedCertificates(certificate.pem);
        // Each route answers with what it saw: method, the headers the helper sets, the body.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            // Five fields joined by four bars. An absent header reads as empty text, so a header
            // that was not sent shows as nothing between its bars: the GET with tok1 gives
            // "GET|bearer tok1|||", with no api-token, no Content-Type and no body.
            res.set_content(req.method + "|" + req.get_header_value("Authorization") + "|" +
                                req.get_header_value("api-token") + "|" + req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        };
        server.Routes().Get("/r", echo);
        server.Routes().Post("/r", echo);
        server.Routes().Put("/r", echo);
        server.Start();
    }

    test::TestCertificate certificate;
    // Takes the certificate's address, so the certificate has to be declared above it: it is then
    // built first and outlives the server.
    LoopbackServer server{&certificate};
};

TEST_F(WebRequestHelperTlsTest, GetPostAndPutSendTheirHeadersAndLogTheirLine) {
    struct Case {
        WebTask task;
        const char* expected;
        const char* line;
    };
    const std::string url = server.Url("/r");
    // The three tasks exist before the loop waits for the first. The argument order differs: Post
    // takes the body and then its token, which travels bare in api-token, while Put takes the
    // token first and sends it after "bearer " in Authorization, as Get does.
    Case cases[] = {
        {WebRequestHelper::Get(url, "tok1"), "GET|bearer tok1|||", "GET complete!"},
        {WebRequestHelper::Post(url, "{\"s\":\"é\"}", "key2"), "POST||key2|application/json|{\"s\":\"é\"}", "POST complete!"},
        {WebRequestHelper::Put(url, "tok3", "{\"n\":3}"), "PUT|bearer tok3||application/json|{\"n\":3}", "PUT complete!"},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(Wait(c.task));
        ASSERT_TRUE(c.task.IsCompleted()) << c.task.Error();
        ASSERT_NE(c.task.Result().Text(), nullptr);
        EXPECT_EQ(*c.task.Result().Text(), c.expected);
        EXPECT_FALSE(c.task.Result().error);
        EXPECT_TRUE(log.Contains(LogLevel::Log, c.line)) << c.line;
    }
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("tok"), std::string::npos) << line.message;
}

TEST_F(WebRequestHelperTest, TokensAreNotSentOverPlainHttpTheTaskFaultsUnsent) {
    int seen = 0;
    LoopbackServer server;
    server.Routes().Get("/r", [&](const httplib::Request&, httplib::Response& res) { ++seen; res.set_content("x", "text/plain"); });
    server.Start();
    WebTask task = WebRequestHelper::Get(server.Url("/r"), "secret-token");
    ASSERT_TRUE(Wait(task));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(seen, 0);
    // The token is empty here. Plain http with an empty token is answered on loopback in the tests
    // below, so what differs in this request is the host.
    WebTask far = WebRequestHelper::Post("http://example.com/r", "{}", "");
    ASSERT_TRUE(Wait(far));
    EXPECT_TRUE(far.IsFaulted());
    for (const auto& line : log.Lines()) EXPECT_EQ(line.message.find("secret"), std::string::npos) << line.message;
}

TEST_F(WebRequestHelperTest, AnErrorStatusWithAJsonBodyBecomesTheErrorAndLogsItsMessage) {
    LoopbackServer server;
    server.Routes().Get("/404", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        // statusCode is text in this body and a number in the one for /500; both must come out as
        // text in the error record.
        res.set_content(R"({"error":"NotFound","message":"no such song","statusCode":"404"})", "application/json");
    });
    server.Routes().Get("/500", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content(R"({"error":"Internal","message":"it broke","statusCode":500})", "application/json");
    });
    server.Start();
    struct Case {
        const char* path;
        const char* error;
        const char* message;
        const char* statusCode;
    };
    for (const Case& c : {Case{"/404", "NotFound", "no such song", "404"}, Case{"/500", "Internal", "it broke", "500"}}) {
        WebTask task = WebRequestHelper::Get(server.Url(c.path), "");
        ASSERT_TRUE(Wait(task));
        // An error status does not fault the task. It completes without data, and the record read
        // from the body says what went wrong.
        ASSERT_TRUE(task.IsCompleted()) << task.Error();
        EXPECT_FALSE(task.Result().HasData());
        ASSERT_TRUE(task.Result().error);
        EXPECT_EQ(task.Result().error->error, c.error);
        EXPECT_EQ(task.Result().error->message, c.message);
        EXPECT_EQ(task.Result().error->statusCode, c.statusCode);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    }
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Log, "complete!"));

    // The line goes through the SDK log: its switch silences it, and the answer is the same.
    log.Clear();
    Development::SetActiveLog(false);
    WebTask task = WebRequestHelper::Get(server.Url("/404"), "");
    // The wait's outcome is kept and asserted only after the log is switched on again: a failed
    // ASSERT returns at once and would leave the SDK log silent for the tests that follow.
    const bool done = Wait(task);
    Development::SetActiveLog(true);
    ASSERT_TRUE(done);
    ASSERT_TRUE(task.Result().error);
    EXPECT_EQ(task.Result().error->message, "no such song");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(WebRequestHelperTest, AFailureWithAnUnreadableBodyEndsTheTaskWithTheParseError) {
    LoopbackServer server;
    server.Routes().Post("/bad", [](const httplib::Request&, httplib::Response& res) {
        res.status = 502;
        res.set_content("<html>bad gateway</html>", "text/html");
    });
    server.Routes().Post("/late", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        res.set_content("late", "text/plain");
    });
    server.Start();
    const std::string refused = "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/";
    // Three failures with one outcome: a 502 with HTML, a refused connection and a timeout. None
    // brings a JSON body, so the task faults with the parse error, even where there was no answer
    // at all, and no error line is logged.
    for (const std::string& url : {server.Url("/bad"), refused, server.Url("/late")}) {
        WebTask task = WebRequestHelper::Post(url, "{}", "");
        ASSERT_TRUE(Wait(task)) << url;
        EXPECT_TRUE(task.IsFaulted()) << url;
        EXPECT_NE(task.Error().find("not JSON"), std::string::npos) << task.Error();
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_FALSE(task.Result().HasData());
    }
}

TEST_F(WebRequestHelperTest, ACancelledTaskEndsCancelledAndNothingFollows) {
    LoopbackServer server;
    server.Routes().Get("/late", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("late", "text/plain");
    });
    server.Start();
    // The fixture's 200 ms would end the request before the 300 ms answer, and the task would fail
    // instead of being cancelled. TearDown restores the value.
    WebRequestHelper::timeoutMs = 5000;
    WebTask task = WebRequestHelper::Get(server.Url("/late"), "");
    int ends = 0;
    task.Then([&](const WebTask&) { ++ends; });
    engine.RunFrames(2);
    task.Cancel();
    ASSERT_TRUE(Wait(task));
    EXPECT_TRUE(task.IsCancelled());
    engine.RunFrames(5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Log, "complete!"));
}

// Drives a task by hand, with no engine or request. Two listeners wait until Complete runs them in
// order, giving 1 and 2; the later Fault changes nothing, and the third listener runs inside Then
// because the task has already ended, giving 3.
TEST(WebTaskTest, ListenersRunOnceInOrderAndALateOneRunsAtOnce) {
    WebTask task;
    std::vector<int> order;
    task.Then([&](const WebTask& t) { order.push_back(t.IsCompleted() ? 1 : -1); });
    task.Then([&](const WebTask&) { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    ResponseData data;
    data.data = std::string("x");
    task.Complete(data);
    task.Fault("too late");  // a task ends once
    task.Then([&](const WebTask&) { order.push_back(3); });
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(*task.Result().Text(), "x");
    EXPECT_TRUE(task.Error().empty());
}

TEST(WebTaskTest, WithoutAnEngineTheRequestFaultsUnsent) {
    LogCapture log;
    ASSERT_EQ(Engine::Current(), nullptr);
    // There is no engine to step and so no waiting: the fault has to be there when Get returns.
    WebTask task = WebRequestHelper::Get("https://example.com/", "t");
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(WebRequestHelperTest, APictureIsDownloadedAndDecoded) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 20, 30, 255));
    std::string bmp(4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(bmp.data(), static_cast<int>(bmp.size()));
    // The last argument 0 leaves the stream open, so its position can still be read. That position
    // is the number of bytes written, and it must be taken before SDL_RWclose frees the stream.
    SDL_SaveBMP_RW(s, rw, 0);
    bmp.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);

    LoopbackServer server;
    server.Routes().Get("/pic.bmp", [&](const httplib::Request&, httplib::Response& res) { res.set_content(bmp, "image/bmp"); });
    server.Routes().Get("/page", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html/>", "text/html"); });
    server.Start();
    WebTask task = WebRequestHelper::DownloadImage(server.Url("/pic.bmp"));
    ASSERT_TRUE(Wait(task));
    ASSERT_TRUE(task.IsCompleted()) << task.Error();
    const WebImage* image = task.Result().Image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->height, 3);
    // The first pixel's red, then its blue. BMP files store blue first, so 10 here and 30 below
    // show that the decoder put the channels in RGB order.
    EXPECT_EQ(image->pixels[0], 10);
    EXPECT_EQ(image->pixels[2], 30);
    EXPECT_TRUE(log.Contains(LogLevel::Log, "Download img complete!"));

    WebTask page = WebRequestHelper::DownloadImage(server.Url("/page"));
    ASSERT_TRUE(Wait(page));
    EXPECT_TRUE(page.IsFaulted());
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
