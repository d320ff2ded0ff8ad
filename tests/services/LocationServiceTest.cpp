// LocationService against real servers on loopback: a reply sets the country whatever the
// language; a server that never answers, an error status, a reply that is not a location, a
// refused address and no address at all fall back on the language's country.
#include "services/LocationService.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/web/LoopbackServer.h"
#include "services/StoredSettings.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

namespace bopper {
namespace {

using test::LoopbackServer;
using test::StepUntil;

// A port that takes connections into its queue and never answers them.
class SilentPort {
public:
    // Nothing ever calls accept, yet the kernel completes the handshake for a connection in the
    // listen queue. A client therefore connects normally and then waits for a reply until its own
    // time-out ends the request, which is a different failure from a refused connection.
    SilentPort() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so sin_port stays 0 and bind picks any free port. Tests running side by side do
        // not compete for a fixed one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_fd, 8);
        // getsockname reads the size of the buffer from length and writes the real size back, so
        // it must be set before the call.
        socklen_t length = sizeof address;
        ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length);
        // The port comes back in network byte order; Url needs it in host order.
        _port = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(_fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

private:
    int _fd = -1;
    int _port = 0;
};

// Members are destroyed in reverse order, so the engine and its service go first, before the
// server they talk to and the log that captures their messages.
class LocationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler reads status and reply when a request arrives, not when the route is added,
        // so a test can change both between requests. They are plain fields: set them before the
        // request starts.
        server.Routes().Get("/location", [this](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.status = status;
            res.set_content(reply, "application/json");
        });
        server.Start();
    }

    // The service as a start-up makes it, on a system speaking `language`; started, and run until
    // its lookup ends.
    LocationService& Run(const std::string& url, const std::string& function, const std::string& language) {
        // The language is set before the component exists. The address is set after AddComponent
        // and before the first step, so the lookup has to begin while the engine steps, not inside
        // AddComponent.
        engine.GetApplication().systemLanguage = language;
        LocationService& service = engine.GetSceneManager().CreateObject("Services").AddComponent<LocationService>();
        service.serverURL = url;
        service.functionName = function;
        // isInit turns true after a fallback as well as after a good reply. This is EXPECT because
        // ASSERT cannot be used in a function that returns a value; if the wait runs out, the
        // failure is recorded and the caller's checks still run.
        EXPECT_TRUE(StepUntil(engine, [&] { return service.isInit; }));
        return service;
    }

    LogCapture log;
    LoopbackServer server;
    // Atomic because the server can count a request on its own thread while the test thread steps
    // the engine and reads the number.
    std::atomic<int> hits{0};
    int status = 200;
    std::string reply = R"({"location":{"country":"FR"}})";
    Engine engine;
};

TEST_F(LocationServiceTest, AReplySetsTheCountryWhateverTheLanguage) {
    // The service joins the address and the function name, so "/" and "location" reach the
    // "/location" route of SetUp.
    LocationService& service = Run(server.Url("/"), "location", "Japanese");
    EXPECT_EQ(service.GetCountryCode(), "FR");
    // The language's country is still worked out and kept beside the reply's: JP stays here while
    // GetCountryCode prefers FR.
    EXPECT_EQ(service.languageCountryCode, "JP");
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Log, R"(Received response from server: {"location":{"country":"FR"}})"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "location FR"));
}

TEST_F(LocationServiceTest, AServerThatNeverAnswersFallsBackAfterTheTimeOut) {
    SilentPort silent;
    // The request ends only by the client's time-out, so this test lasts that long, and StepUntil
    // has to wait longer than it.
    LocationService& service = Run(silent.Url(), "location", "German");
    EXPECT_EQ(service.GetCountryCode(), "DE");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Error While Sending: "));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "location DE"));
}

TEST_F(LocationServiceTest, RepliesThatAreNoLocationFallBack) {
    struct Case {
        int status;
        std::string body;
        const char* logged;  // the warning that says why
    };
    // The first case carries a perfectly good body under status 500, so the status must be judged
    // before the body. The others go wrong one level at a time: no JSON, the wrong root, the wrong
    // location, the wrong country.
    const Case cases[] = {
        {500, R"({"location":{"country":"FR"}})", "Error While Sending: "},
        {404, "", "Error While Sending: "},
        {200, "<html>not json</html>", "[LocationService] | the reply is not a location: "},
        {200, R"({"location":"FR"})", "the reply has no \"location\" object"},
        {200, R"({"location":{"country":7}})", "has no \"country\" text"},
        {200, R"({"location":{"country":"France"}})", "is not a two-letter code"},
        {200, R"([1,2])", "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The "location GR" line and some warnings are the same from case to case; without
        // clearing, an earlier case's lines would satisfy a later one.
        log.Clear();
        status = c.status;
        reply = c.body;
        LocationService& service = Run(server.Url("/"), "location", "Greek");
        EXPECT_EQ(service.GetCountryCode(), "GR");
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, c.logged));
        EXPECT_TRUE(log.Contains(LogLevel::Log, "location GR"));
        // Removes this case's service so the next case runs with its own alone. The service
        // reference must not be used after this.
        engine.GetSceneManager().DestroyImmediate(service.GetSceneObject());
    }
}

TEST_F(LocationServiceTest, TheReplyIsLoggedCutAndPrintable) {
    // 5009 bytes: an escape sequence, a word, a line break and the filler. It is not a location
    // either, so the reply must be logged even when it is then rejected.
    reply = "\x1b[31mred\n" + std::string(5000, 'x');
    Run(server.Url("/"), "location", "French");
    // Without this flag the test would pass when no reply line was logged at all.
    bool found = false;
    for (const auto& line : log.Lines()) {
        if (!line.message.starts_with("Received response from server: ")) continue;
        found = true;
        // The prefix takes 31 characters, so the allowance of 40 leaves 9 beyond the cut body.
        EXPECT_LE(line.message.size(), 40 + LocationService::kMaxLoggedBody);
        // A raw escape could recolour a terminal, and a raw line break could make one reply look
        // like two log lines.
        EXPECT_EQ(line.message.find('\x1b'), std::string::npos);
        EXPECT_EQ(line.message.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(found);
}

TEST_F(LocationServiceTest, NoAddressMakesNoRequestAndTheLanguageDecides) {
    // A language with no known country ends at US. Having no address is an ordinary set-up, so it
    // is logged at Log level and not as a warning.
    LocationService& service = Run("", "location", "Unknown");
    EXPECT_EQ(service.GetCountryCode(), "US");
    EXPECT_EQ(hits, 0);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "no location service is configured"));
    EXPECT_TRUE(log.Contains(LogLevel::Log, "location US"));
}

TEST_F(LocationServiceTest, AnAddressTheWebClientRefusesFallsBackUnsent) {
    // Plain http to an address that is not loopback is never sent.
    LocationService& service = Run("http://192.0.2.1/", "location", "Czech");
    // The refusal arrives through the same path as a failed request, with the same message, so the
    // fallback needs no case of its own.
    EXPECT_EQ(service.GetCountryCode(), "CZ");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Error While Sending: "));
}

TEST_F(LocationServiceTest, TheCallbackGetsTheCountryOrError) {
    LocationService& service = engine.GetSceneManager().CreateObject("Services").AddComponent<LocationService>();
    service.serverURL = server.Url("/");
    service.functionName = "location";
    std::string got;
    // The callback writes to a local by reference, so the test must step until it has run before
    // got goes out of scope.
    service.GetLocation([&got](const std::string& country) { got = country; });
    ASSERT_TRUE(StepUntil(engine, [&] { return !got.empty(); }));
    EXPECT_EQ(got, "FR");

    // Without clearing, the next wait would end at once on the old "FR".
    got.clear();
    service.serverURL = "http://127.0.0.1:" + std::to_string(test::UnusedPort()) + "/";
    service.GetLocation([&got](const std::string& country) { got = country; });
    ASSERT_TRUE(StepUntil(engine, [&] { return !got.empty(); }));
    EXPECT_EQ(got, LocationService::COUNTRY_CODE_ERROR);
    // Pins the text itself, since the check above would still pass if the constant changed.
    EXPECT_EQ(got, "error");
}

TEST_F(LocationServiceTest, TheAddressComesFromTheSettingsAndIsEmptyByDefault) {
    TemporaryFolder folder("bopper-location");
    auto settings = Settings::Open(folder.Path());
    // Declared after settings, so it is destroyed first and the store is no longer bound when it
    // closes.
    StoredSettings::Scope bound(*settings);
    LocationService& service = engine.GetSceneManager().CreateObject("Services").AddComponent<LocationService>();
    service.ReadAddressFromSettings();
    EXPECT_EQ(service.serverURL, "");
    EXPECT_EQ(service.functionName, "");
    settings->Override(LocationService::SERVER_URL_KEY, "http://127.0.0.1:9/");
    settings->Override(LocationService::FUNCTION_NAME_KEY, "where");
    // A second read on the same component must replace the values of the first. The engine is
    // never stepped here, so no request goes out.
    service.ReadAddressFromSettings();
    EXPECT_EQ(service.serverURL, "http://127.0.0.1:9/");
    EXPECT_EQ(service.functionName, "where");
}

TEST(LocationReply, ReadsTheCountryOfTheLocationObject) {
    std::string why;
    // The code is kept in the case it came in, "fr" and not "FR", and fields the service does not
    // use are ignored.
    auto reply = LocationService::Location::Parse(R"({"ip":"x","location":{"country":"fr","city":"Lyon"}})", why);
    ASSERT_TRUE(reply) << why;
    EXPECT_EQ(reply->location.country, "fr");
    // The escaped case decodes to two characters but three UTF-8 bytes, so it is refused because
    // its second character is no ASCII letter. The last one lacks a closing brace.
    for (const char* bad : {"", "null", "{}", R"({"location":null})", R"({"location":{"country":"F\u00e9"}})",
                            R"({"location":{"country":"FR"})"}) {
        // Cleared so that each refusal has to supply its own reason.
        why.clear();
        EXPECT_FALSE(LocationService::Location::Parse(bad, why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

}  // namespace
}  // namespace bopper
