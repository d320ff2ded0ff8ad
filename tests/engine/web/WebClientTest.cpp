// WebClient: requests against a real server on loopback, pumped by the engine's frames: round trips
// with their headers and bodies, failures of every kind, progress, cancellation, and what is never
// sent.
#include "engine/web/WebClient.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/web/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <vector>

namespace bopper {
namespace {

using test::LoopbackServer;
using test::StepUntil;

// Sends requests through an engine's web client to a server answering in its own thread, and steps
// frames until the completion has run. Most tests add routes, start the server, fetch, and compare
// the result, status and body. Tests about cancellation, ownership or engine shutdown call Send
// themselves, because they must act while a request is still open. Completions arrive while frames
// are stepped, so a test that stops stepping hears nothing more.
class WebClientTest : public ::testing::Test {
protected:
    // Sends and waits; the response, or nothing when it never came.
    std::optional<WebResponse> Fetch(WebRequest request, std::vector<WebProgress>* progress = nullptr) {
        // Filled by the completion during a later frame. It stays empty if the frame limit runs
        // out first, which is why callers assert on it before reading the response.
        std::optional<WebResponse> got;
        engine.GetWeb().Send(std::move(request), [&](const WebResponse& r) { got = r; },
                             [progress](const WebProgress& p) { if (progress) progress->push_back(p); });
        StepUntil(engine, [&] { return got.has_value(); });
        return got;
    }

    // Members are destroyed in reverse order: the server stops and joins its thread first, then
    // the engine goes, and the log capture, being the oldest, covers the lives of both.
    LogCapture log;
    Engine engine;
    LoopbackServer server;
};

TEST_F(WebClientTest, GetPostPutAndFormsReachTheServerWithTheirHeadersAndBodies) {
    server.Routes().Get("/text", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("hello " + req.get_header_value("X-Client"), "text/plain");
    });
    server.Routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        std::string fields;
        for (const auto& [name, file] : req.files) fields += name + "=" + file.content + (file.filename.empty() ? "" : "@" + file.filename) + ";";
        // Nineteen characters are exactly the length of "multipart/form-data", so the random
        // boundary after it is cut off. The same cut turns the form type into
        // "application/x-www-f", while "application/json" is shorter and stays whole.
        res.set_content(req.method + "|" + req.get_header_value("Content-Type").substr(0, 19) + "|" + req.body.substr(0, 40) + "|" + fields, "text/plain");
    });
    server.Routes().Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.method + "|" + req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server.Start();

    auto get = Fetch(WebRequest::Get(server.Url("/text")).Header("X-Client", "bopper"));
    ASSERT_TRUE(get);
    EXPECT_EQ(get->result, WebResult::Success);
    EXPECT_EQ(get->statusCode, 200);
    EXPECT_EQ(get->body, "hello bopper");

    auto post = Fetch(WebRequest::Post(server.Url("/echo"), "{\"a\":1}", "application/json"));
    ASSERT_TRUE(post);
    EXPECT_EQ(post->body, "POST|application/json|{\"a\":1}|");

    auto put = Fetch(WebRequest::Put(server.Url("/echo"), "{\"b\":2}", "application/json"));
    ASSERT_TRUE(put);
    EXPECT_EQ(put->body, "PUT|application/json|{\"b\":2}");

    auto form = Fetch(WebRequest::PostForm(server.Url("/echo"), {{"name", "a b&c"}, {"x", "1"}}));
    ASSERT_TRUE(form);
    // The space and the ampersand inside the value are escaped as %20 and %26, so the one bare
    // ampersand left is the separator between the two fields. The last part is empty because a
    // form of this type fills no multipart fields.
    EXPECT_EQ(form->body, "POST|application/x-www-f|name=a%20b%26c&x=1|");

    auto multipart = Fetch(WebRequest::PostMultipart(server.Url("/echo"), {{"text", "hi", "", ""}, {"file", "abc", "log.txt", "text/plain"}}));
    ASSERT_TRUE(multipart);
    EXPECT_EQ(multipart->result, WebResult::Success);
    // The parts are looked for one by one, so the order in which the server lists the fields does
    // not matter. The handler adds "@" and a name just for a field sent with a file name.
    EXPECT_NE(multipart->body.find("POST|multipart/form-data|"), std::string::npos);
    EXPECT_NE(multipart->body.find("text=hi;"), std::string::npos);
    EXPECT_NE(multipart->body.find("file=abc@log.txt;"), std::string::npos);
}

TEST_F(WebClientTest, AnErrorStatusKeepsTheServersAnswer) {
    server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("{\"message\":\"no such thing\"}", "application/json");
    });
    server.Start();
    auto got = Fetch(WebRequest::Get(server.Url("/missing")));
    ASSERT_TRUE(got);
    // An answer with an error status is a result of its own, apart from a connection failure: the
    // exchange worked, so the status and the body must both survive for the caller.
    EXPECT_EQ(got->result, WebResult::HttpError);
    EXPECT_EQ(got->statusCode, 404);
    EXPECT_EQ(got->body, "{\"message\":\"no such thing\"}");
}

TEST_F(WebClientTest, APortNobodyListensOnIsAConnectionError) {
    // The fixture's server is not started here, so its Stop finds no thread to join. With no HTTP
    // answer at all, the status stays 0 and the error text is what the caller has to go on.
    auto got = Fetch(WebRequest::Get("http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/"));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, WebResult::ConnectionError);
    EXPECT_EQ(got->statusCode, 0);
    EXPECT_FALSE(got->error.empty());
}

TEST_F(WebClientTest, AnAnswerLaterThanTheTimeOutIsATimeOut) {
    server.Routes().Get("/late", [](const httplib::Request&, httplib::Response& res) {
        // Far longer than the 200 ms the request allows. Stopping the server waits for running
        // handlers, so the test still lasts until this sleep is over, even though the client gave
        // up long before.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("too late", "text/plain");
    });
    server.Start();
    WebRequest request = WebRequest::Get(server.Url("/late"));
    request.timeoutMs = 200;
    auto got = Fetch(std::move(request));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, WebResult::Timeout);
    EXPECT_TRUE(got->body.empty());
}

// Four pieces of 1000 bytes, a pause before each.
void SlowBody(httplib::Server& routes) {
    routes.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // The total of 4000 is announced as the content length, which is what lets the client
        // report a download total. The provider is called again until that many bytes are written,
        // so the whole body takes at least 4 × 60 = 240 ms.
        res.set_content_provider(4000, "application/octet-stream", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            // The offset counts the bytes already written, so it picks the letter: 0 gives 'a',
            // and 2000 gives 'a' + 2 = 'c'. Lost, repeated or swapped pieces would therefore show
            // in the body.
            const std::string piece(1000, static_cast<char>('a' + offset / 1000));
            return sink.write(piece.data(), piece.size());
        });
    });
}

TEST_F(WebClientTest, ASlowBodyArrivesInPiecesWithRisingProgress) {
    SlowBody(server.Routes());
    server.Start();
    std::vector<WebProgress> progress;
    auto got = Fetch(WebRequest::Get(server.Url("/slow")), &progress);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, WebResult::Success);
    EXPECT_EQ(got->body, std::string(1000, 'a') + std::string(1000, 'b') + std::string(1000, 'c') + std::string(1000, 'd'));
    ASSERT_GE(progress.size(), 2u);
    // Two reports may carry the same count, but a count never goes back.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].downloaded, progress[i - 1].downloaded);
    EXPECT_EQ(progress.back().downloaded, 4000);
    EXPECT_EQ(progress.back().downloadTotal, 4000);
    EXPECT_FLOAT_EQ(progress.back().DownloadFraction(), 1.0f);
    // Some report came while the body was still arriving.
    EXPECT_LT(progress.front().downloaded, 4000);
}

TEST_F(WebClientTest, ACancelledRequestReportsCancelledOnceAndNothingAfter) {
    SlowBody(server.Routes());
    server.Start();
    int completions = 0, progressAfterCancel = 0;
    bool cancelled = false;
    std::optional<WebResponse> got;
    WebRequestHandle handle = engine.GetWeb().Send(
        WebRequest::Get(server.Url("/slow")),
        [&](const WebResponse& r) { ++completions; got = r; },
        [&](const WebProgress&) { if (cancelled) ++progressAfterCancel; });
    // Waits for the first bytes, so that the cancel strikes in the middle of a body and not before
    // the request has begun.
    ASSERT_TRUE(StepUntil(engine, [&] { return handle.Progress().downloaded > 0; }));
    handle.Cancel();
    cancelled = true;
    handle.Cancel();  // again: harmless
    // The handle is done and the in-flight count is zero as soon as Cancel returns, with no frame
    // in between. The completion is waited for separately, by stepping.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(engine.GetWeb().InFlight(), 0u);
    ASSERT_TRUE(StepUntil(engine, [&] { return got.has_value(); }));
    EXPECT_EQ(got->result, WebResult::Cancelled);
    // More frames after the completion, to give a second completion or a late progress report the
    // chance to show itself in the counters.
    engine.RunFrames(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progressAfterCancel, 0);
}

TEST_F(WebClientTest, ACompletionMaySendAnotherRequestAndCancelOneInFlight) {
    server.Routes().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    SlowBody(server.Routes());
    server.Start();
    std::vector<std::string> ends;
    // The pauses in the slow body keep this request open while the short one is answered. The
    // handle is declared before the next Send because that completion captures it by reference.
    WebRequestHandle slow = engine.GetWeb().Send(WebRequest::Get(server.Url("/slow")),
                                                 [&](const WebResponse& r) { ends.push_back(std::string("slow ") + WebResultName(r.result)); });
    engine.GetWeb().Send(WebRequest::Get(server.Url("/text")), [&](const WebResponse& r) {
        ends.push_back(std::string("first ") + WebResultName(r.result));
        // Both the cancel and the new Send happen while the client is running a completion, so it
        // must bear changes to its requests at that moment.
        slow.Cancel();
        engine.GetWeb().Send(WebRequest::Get(server.Url("/text")),
                             [&](const WebResponse& again) { ends.push_back(std::string("second ") + WebResultName(again.result)); });
    });
    ASSERT_TRUE(StepUntil(engine, [&] { return ends.size() == 3; }));
    engine.RunFrames(20);
    // The cancelled request ends before the second one, which still needs a round trip to the
    // server. The extra frames above would have lengthened the list if any request had ended
    // twice.
    EXPECT_EQ(ends, (std::vector<std::string>{"first Success", "slow Cancelled", "second Success"}));
}

TEST_F(WebClientTest, ACompletionWhoseOwnerIsGoneIsSkipped) {
    server.Routes().Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.Start();
    bool called = false;
    {
        // The owner dies at the end of this block, before any frame is stepped, so its token has
        // already expired when the answer could be handed over.
        Lifetime owner;
        engine.GetWeb().Send(WebRequest::Get(server.Url("/text")), [&](const WebResponse&) { called = true; }, {}, owner.Token());
    }
    ASSERT_TRUE(StepUntil(engine, [&] { return engine.GetWeb().InFlight() == 0; }));
    // A zero count does not prove that completions have been delivered, since a cancelled request
    // leaves the count before its completion runs. Two more frames would bring out a wrong call.
    engine.RunFrames(2);
    EXPECT_FALSE(called);
}

TEST_F(WebClientTest, AnAnswerLargerThanTheLimitEndsTheRequest) {
    server.Routes().Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'x'), "text/plain"); });
    server.Start();
    WebRequest request = WebRequest::Get(server.Url("/big"));
    // The server sends 5000 bytes against this limit of 1000. The request must end as too large,
    // and whatever part of the body is kept may not exceed the limit.
    request.maxResponseBytes = 1000;
    auto got = Fetch(std::move(request));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, WebResult::TooLarge);
    EXPECT_LE(got->body.size(), 1000u);
}

TEST_F(WebClientTest, RefusedRequestsAreNeverSentAndTheirSecretsNeverLogged) {
    // Atomic because the handlers count in the server's threads while the test reads here.
    std::atomic<int> seen{0};
    server.Routes().Get("/any", [&](const httplib::Request&, httplib::Response& res) { ++seen; res.set_content("x", "text/plain"); });
    server.Routes().Post("/any", [&](const httplib::Request&, httplib::Response& res) { ++seen; res.set_content("x", "text/plain"); });
    server.Start();
    const std::string loopback = server.Url("/any?key=q-secret");
    // One plain http address outside loopback, then four requests to the allowed loopback address.
    // Those four are refused for what they carry: credentials over plain http, under two header
    // names, a line break that would add a header of its own, and a method that is not accepted.
    const WebRequest refused[] = {
        WebRequest::Get("http://example.com/any?key=q-secret"),
        WebRequest::Get(loopback).Header("Authorization", "bearer t-secret"),
        WebRequest::Post(loopback, "{}", "application/json").Header("api-token", "t-secret"),
        WebRequest::Get(loopback).Header("X-Bad", "a\r\nInjected: yes"),
        [&] { WebRequest r = WebRequest::Get(loopback); r.method = "DELETE"; return r; }(),
    };
    for (const WebRequest& request : refused) {
        std::optional<WebResponse> got;
        engine.GetWeb().Send(request, [&](const WebResponse& r) { got = r; });
        EXPECT_FALSE(got) << "a completion runs in a pump, never inside Send";
        // One frame is enough, because a refusal waits for no network.
        engine.StepFrame();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->result, WebResult::Refused);
        EXPECT_FALSE(got->error.empty());
    }
    // A request that is allowed goes through, so the server would have counted the others.
    ASSERT_TRUE(Fetch(WebRequest::Get(loopback)));
    EXPECT_EQ(seen.load(), 1);
    // One warning for each of the five refused requests, and none for the request that went
    // through.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.message.find("secret"), std::string::npos) << line.message;
        // No question mark may appear either, so the query must be dropped whole and not merely
        // have its value masked.
        EXPECT_EQ(line.message.find("?"), std::string::npos) << line.message;
    }
}

TEST_F(WebClientTest, HttpsToAServerWithoutTlsFails) {
    server.Routes().Get("/any", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
    server.Start();
    std::string url = server.Url("/any");
    // Replaces the four letters "http" and keeps the host and port, so the client starts a TLS
    // handshake with a server that speaks plain HTTP.
    url.replace(0, 4, "https");
    WebRequest request = WebRequest::Get(url);
    // Leaves ample time for the handshake to fail by itself, as running out of time would be a
    // different result. StepUntil waits at least 1 ms in each of up to 20,000 frames, so it
    // outlasts this limit.
    request.timeoutMs = 5000;
    auto got = Fetch(std::move(request));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->result, WebResult::ConnectionError);
}

TEST(WebClientTlsTest, CredentialsTravelOverVerifiedTlsAndAnUntrustedCertificateIsRefused) {
    LogCapture log;
    // Must exist before the server, whose constructor takes the certificate and key from it.
    test::TestCertificate certificate;
    LoopbackServer server(&certificate);
    server.Routes().Get("/me", [](const httplib::Request& req, httplib::Response& res) {
        // Sends the credential back as the body, so the client's answer shows whether the header
        // arrived.
        res.set_content(req.get_header_value("Authorization"), "text/plain");
    });
    server.Start();
    Engine engine;
    auto fetch = [&] {
        std::optional<WebResponse> got;
        engine.GetWeb().Send(WebRequest::Get(server.Url("/me")).Header("Authorization", "bearer abc"),
                             [&](const WebResponse& r) { got = r; });
        StepUntil(engine, [&] { return got.has_value(); });
        return got;
    };
    // The system's store does not know the test's certificate: verification refuses it.
    auto untrusted = fetch();
    ASSERT_TRUE(untrusted);
    EXPECT_EQ(untrusted->result, WebResult::ConnectionError);

    engine.GetWeb().SetTrustedCertificates(certificate.pem);
    auto trusted = fetch();
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->result, WebResult::Success) << trusted->error;
    EXPECT_EQ(trusted->body, "bearer abc");
}

TEST_F(WebClientTest, AnEngineDestroyedWithRequestsInFlightCallsNothingBack) {
    SlowBody(server.Routes());
    server.Start();
    bool called = false;
    {
        // A second engine, so that it can be destroyed while the server is still sending. The flag
        // lives outside the block and can be read after the engine is gone.
        Engine other;
        other.GetWeb().Send(WebRequest::Get(server.Url("/slow")), [&](const WebResponse&) { called = true; });
        other.RunFrames(2);
    }
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace bopper
