// The remote log reporter against a real HTTP server on loopback: what is posted, what never is,
// and that the webhook's address stays out of the log.
#include "corelib/DiscordLogger.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/StoredRandomId.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/web/LoopbackServer.h"
#include "engine/web/WebImage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace com::vellum {
namespace {

using bopper::Engine;
using bopper::LogCapture;
using bopper::LogLevel;
using bopper::Log;

// Posts log failures from a headless engine to a local HTTP server and inspects what arrives. The
// path is the same in most tests: the address goes into the settings, a reporter is added to the
// scene, a failure is logged, and the engine is stepped until the server has stored the multipart
// form as a Post, keyed by field name. The reporter's run state, settings and capture hook are
// static, so the fixture sets them before each of its tests and clears them afterwards. Since
// waiting stops as soon as enough posts are in, tests that claim "no more than" step further
// before they count.
struct Part {
    std::string content;
    std::string fileName;
};
using Post = std::map<std::string, Part>;

// Owns everything a report passes through, from settings to server. The log capture is declared
// first, so it is destroyed last and outlives the engine and the server.
class DiscordLoggerTest : public ::testing::Test {
protected:
    LogCapture log;
    Engine engine;
    bopper::TemporaryFolder folder{"reporter"};
    std::unique_ptr<bopper::Settings> settings = bopper::Settings::Open(folder.Path());
    bopper::test::LoopbackServer server;
    // Guards `posts`, which the server's handler fills while the test thread reads it. The
    // accessors below take the lock and return copies or counts, so no reference into the vector
    // escapes it.
    std::mutex mutex;
    std::vector<Post> posts;
    int captures = 0;

    void SetUp() override {
        // Failures already told and the count of sent reports last for a whole run. Without the
        // reset, one test's reports would use up the allowance of the next.
        DiscordLogger::ResetRun();
        DiscordLogger::BindSettings(settings.get());
        // Stands in for the real capture and counts its calls, so a test can tell "no screenshot
        // was sent" from "none was even taken".
        DiscordLogger::screenCapture = [this] {
            ++captures;
            return std::string("\xFF\xD8 fake jpeg");
        };
        server.Routes().Post("/api/webhooks/7/s3cr3t-token", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            Post post;
            // Keeps each form field under its name with its content and file name. A field sent
            // twice would leave only the later one.
            for (const auto& [name, file] : req.files) post[name] = {file.content, file.filename};
            posts.push_back(std::move(post));
            res.status = 204;
        });
        server.Start();
    }
    void TearDown() override {
        // The server stops first, so no handler can still be writing to `posts`. The capture hook
        // holds `this` and the reporter holds a pointer to `settings`; both are cleared before the
        // fixture is destroyed.
        server.Stop();
        DiscordLogger::screenCapture = {};
        DiscordLogger::BindSettings(nullptr);
        DiscordLogger::ResetRun();
    }

    std::string Address() const { return server.Url("/api/webhooks/7/s3cr3t-token"); }
    void UseAddress() { settings->SetString(DiscordLogger::kUrlKey, Address()); }
    DiscordLogger& AddReporter() { return engine.GetSceneManager().CreateObject("reporter").AddComponent<DiscordLogger>(); }

    std::size_t PostCount() {
        std::lock_guard lock(mutex);
        return posts.size();
    }
    Post PostAt(std::size_t i) {
        std::lock_guard lock(mutex);
        return posts.at(i);
    }
    // Steps the engine until at least n posts have arrived and the reporter has finished its
    // request, and returns false if that never happens. Posts are counted from the start of the
    // test, not from the last wait. It dereferences Instance() once enough posts are in, so a
    // reporter must exist.
    bool WaitForPosts(std::size_t n) {
        return bopper::test::StepUntil(engine, [&] { return PostCount() >= n && !DiscordLogger::Instance()->IsPosting(); });
    }
    // Enough frames for every waiting report to be posted, were any allowed.
    void StepPastReports() { bopper::test::StepUntil(engine, [] { return false; }, 300); }

    // Checks every captured line, whatever its level, for both the token and the path, since
    // either would give the address away.
    void ExpectAddressNeverLogged() {
        for (const auto& line : log.Lines()) {
            EXPECT_EQ(line.message.find("s3cr3t-token"), std::string::npos) << line.message;
            EXPECT_EQ(line.message.find("/api/webhooks"), std::string::npos) << line.message;
        }
    }
};

// The same line raising the same failure: the same stack trace.
void RaiseAll(const std::vector<std::string>& messages) {
    // One call site for all messages is what gives them equal stack traces. Separate
    // Log::Exception calls in a test would differ in their line and count as different failures.
    for (const auto& m : messages) Log::Exception(m);
}

TEST_F(DiscordLoggerTest, AnExceptionIsPostedWithTheInstallIdAndNothingOfTheDevicesIdentity) {
    UseAddress();
    AddReporter();
    Log::Exception("NullReferenceException: the stage has no singer");
    ASSERT_TRUE(WaitForPosts(1));

    const Post post = PostAt(0);
    const std::string id = DiscordLogger::GetLogCrashID();
    EXPECT_EQ(id, "bopper_v" + DiscordLogger::applicationVersion);
    // Exactly two parts: the chat text and the text file. A further field would be something the
    // user was not told about.
    EXPECT_EQ(post.size(), 2u);
    EXPECT_EQ(post.at("content").content, "```css\n[Exception]: \nNullReferenceException: the stage has no singer\n```");
    const Part& file = post.at(id);
    EXPECT_EQ(file.fileName, id + ".txt");
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // file begins with the header and then the message.
    EXPECT_EQ(file.content.rfind(DiscordLogger::GetHeader() + "\n\nNullReferenceException: the stage has no singer\n\n", 0), 0u);
    // Asking again with the same key must give the id that was posted, which holds only if the id
    // is stored in the settings and not drawn anew each time.
    EXPECT_NE(file.content.find("installId:\t\t" + bopper::StoredRandomId(*settings, DiscordLogger::kInstallIdKey)), std::string::npos);
    EXPECT_EQ(file.content.find("deviceName"), std::string::npos);
    EXPECT_EQ(file.content.find("deviceUniqueIdentifier"), std::string::npos);
    // The zeroed buffer and the size less one keep the name terminated even if it is cut. Names
    // shorter than four characters are skipped, as they could turn up in the file by coincidence.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && std::string(host).size() >= 4) {
        EXPECT_EQ(file.content.find(host), std::string::npos) << "the host name is the owner's name for the machine";
    }
    // The screenshot setting is off by default: no capture is even taken.
    EXPECT_FALSE(post.contains("screenshot"));
    EXPECT_EQ(captures, 0);
    ExpectAddressNeverLogged();
}

TEST(DiscordLoggerFormTest, TheChatTextIsTaggedByKind) {
    struct Case {
        LogLevel type;
        const char* msg;
        const char* content;
    };
    // The tag depends on the level and, for exceptions, on the text: a message starting with
    // "AssertionException" becomes [Assert], any other becomes [Exception]. Assert and Warning
    // have no tag, so their text stands alone in the code block.
    for (const Case c : {Case{LogLevel::Error, "e", "```css\n[LogError]: \ne\n```"},
                         Case{LogLevel::Exception, "AssertionException: x", "```css\n[Assert]: \nAssertionException: x\n```"},
                         Case{LogLevel::Exception, "boom", "```css\n[Exception]: \nboom\n```"},
                         Case{LogLevel::Log, "dev", "```css\n[Dev]: \ndev\n```"},
                         Case{LogLevel::Assert, "a", "```css\na\n```"},
                         Case{LogLevel::Warning, "w", "```css\nw\n```"}}) {
        const auto parts = DiscordLogger::GetFormData(c.msg, "stack", c.type, nullptr);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[0].name, "content");
        EXPECT_EQ(parts[0].data, c.content);
        EXPECT_EQ(parts[1].name, DiscordLogger::GetLogCrashID());
    }
    const std::string jpeg = "jpeg";
    // The flag decides the attachment's file name, not whether it is attached: "screenshot.jpg"
    // when on, "screenshot.jpg.dat" when off. It is static, so it is switched back at once to keep
    // other tests on the default.
    DiscordLogger::SHOW_SCREENSHOT = true;
    auto shown = DiscordLogger::GetFormData("m", "s", LogLevel::Exception, &jpeg);
    DiscordLogger::SHOW_SCREENSHOT = false;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].name, "screenshot");
    EXPECT_EQ(shown[2].fileName, "screenshot.jpg");
    EXPECT_EQ(DiscordLogger::GetFormData("m", "s", LogLevel::Exception, &jpeg)[2].fileName, "screenshot.jpg.dat");
}

TEST_F(DiscordLoggerTest, AScreenshotIsSentOnlyWhenTheSettingIsOn) {
    UseAddress();
    settings->SetInt(DiscordLogger::kIncludeScreenshotKey, 1);
    AddReporter();
    Log::Assert("lane index out of range");
    ASSERT_TRUE(WaitForPosts(1));
    const Post post = PostAt(0);
    EXPECT_EQ(post.at("content").content, "```css\nlane index out of range\n```");
    ASSERT_TRUE(post.contains("screenshot"));
    EXPECT_EQ(post.at("screenshot").content, "\xFF\xD8 fake jpeg");
    EXPECT_EQ(post.at("screenshot").fileName, "screenshot.jpg.dat");

    // A developer message never carries one, whatever the setting.
    DiscordLogger::DevLog("checkpoint reached");
    ASSERT_TRUE(WaitForPosts(2));
    const Post dev = PostAt(1);
    EXPECT_EQ(dev.at("content").content, "```css\n[Dev]: \ncheckpoint reached\n```");
    EXPECT_FALSE(dev.contains("screenshot"));
    // The count is still 1 after the developer message: the picture was not captured and then
    // thrown away, it was never taken.
    EXPECT_EQ(captures, 1);

    // Switched off again, the next failure goes without.
    settings->SetInt(DiscordLogger::kIncludeScreenshotKey, 0);
    Log::Exception("AssertionException: health below zero");
    ASSERT_TRUE(WaitForPosts(3));
    EXPECT_EQ(PostAt(2).at("content").content, "```css\n[Assert]: \nAssertionException: health below zero\n```");
    EXPECT_FALSE(PostAt(2).contains("screenshot"));
    EXPECT_EQ(captures, 1);
}

TEST_F(DiscordLoggerTest, TheScreenshotIsTheRenderersFrameAsJpeg) {
    DiscordLogger::screenCapture = {};  // the engine's own capture
    bopper::Resources resources;
    bopper::SceneObject& cam = engine.GetSceneManager().CreateObject("Camera");
    cam.AddComponent<bopper::Camera>().backgroundColor = {0.0f, 0.8f, 0.0f, 1.0f};
    // The renderer draws into this small offscreen target, which gives the engine a frame to
    // capture without a window. The camera's clear colour fills it.
    bopper::OffscreenTarget target(96, 54);
    ASSERT_TRUE(target.IsValid());
    bopper::FrameRenderer frames(engine, target.Renderer(), resources, 96, 54);
    UseAddress();
    settings->SetInt(DiscordLogger::kIncludeScreenshotKey, 1);
    AddReporter();
    Log::Exception("InvalidOperationException: the countdown ran twice");
    ASSERT_TRUE(WaitForPosts(1));
    const Post post = PostAt(0);
    ASSERT_TRUE(post.contains("screenshot"));
    const std::string& jpeg = post.at("screenshot").content;
    // A JPEG stream starts with the bytes FF D8. The full decode below then proves that the rest
    // is a whole picture.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    std::string why;
    const auto picture = bopper::WebImage::Decode(jpeg, why);
    ASSERT_TRUE(picture) << why;
    EXPECT_EQ(picture->width, 96);
    EXPECT_EQ(picture->height, 54);
    // Four bytes a pixel, row by row: row 27, column 48 of a 96 by 54 picture is pixel 27 * 96 +
    // 48 = 2640, so its red byte is at 10560 and green follows. The background's green of 0.8 is
    // about 204 of 255; the limits of 20 and 190 allow for JPEG loss.
    const std::size_t middle = (27u * 96u + 48u) * 4u;
    EXPECT_LT(picture->pixels[middle], 20);
    EXPECT_GT(picture->pixels[middle + 1], 190);
}

TEST_F(DiscordLoggerTest, HeadlessWithoutARenderTargetTheReportGoesWithoutAScreenshot) {
    // With the hook cleared and no FrameRenderer made, the engine's own capture has nothing to
    // read. The report must still go out, with only a log line to explain the absent picture.
    DiscordLogger::screenCapture = {};
    UseAddress();
    settings->SetInt(DiscordLogger::kIncludeScreenshotKey, 1);
    AddReporter();
    Log::Exception("IndexOutOfRangeException: lane 9");
    ASSERT_TRUE(WaitForPosts(1));
    EXPECT_FALSE(PostAt(0).contains("screenshot"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "[ScreenCapture] | no screenshot"));
}

TEST_F(DiscordLoggerTest, WithNoAddressNothingIsSent) {
    AddReporter();
    Log::Exception("unreported failure");
    DiscordLogger::DevLog("unreported message");
    // Zero posts proves something only after enough frames have passed for a report to leave, so
    // the test steps on before counting.
    StepPastReports();
    EXPECT_EQ(PostCount(), 0u);
    EXPECT_EQ(DiscordLogger::PostedCount(), 0);
    EXPECT_FALSE(DiscordLogger::Instance()->IsPosting());
}

TEST_F(DiscordLoggerTest, AnAddressTheWebClientWouldRefuseIsNamedNowhere) {
    settings->SetString(DiscordLogger::kUrlKey, "http://example.com/api/webhooks/7/s3cr3t-token");
    AddReporter();
    Log::Exception("first");
    Log::Exception("second, same frame, other stack");
    StepPastReports();
    EXPECT_EQ(PostCount(), 0u);
    // Two different failures were raised but a single warning is expected, so a wrong setting does
    // not fill the log with one line per report.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "[DiscordLogger] | the setting reports.url is not an address"));
    ExpectAddressNeverLogged();
}

TEST_F(DiscordLoggerTest, EachFailureIsPostedOncePerRun) {
    UseAddress();
    AddReporter();
    RaiseAll({"same failure", "same failure"});
    ASSERT_TRUE(WaitForPosts(1));
    // The wait above ends at the first post. Stepping on gives a wrongly queued second report time
    // to arrive before the count.
    StepPastReports();
    EXPECT_EQ(PostCount(), 1u);

    // A filtered message is never posted and does not use up its stack: the next failure raised
    // from the same place is told.
    DiscordLogger::ResetRun();
    RaiseAll({"IOException: Disk full. while saving", "the save failed"});
    ASSERT_TRUE(WaitForPosts(2));
    StepPastReports();
    EXPECT_EQ(PostCount(), 2u);
    EXPECT_EQ(PostAt(1).at("content").content, "```css\n[Exception]: \nthe save failed\n```");
}

TEST_F(DiscordLoggerTest, PlainErrorsWarningsAndLinesAreNotPosted) {
    UseAddress();
    AddReporter();
    Log::Error("a plain error");
    Log::Warning("a warning");
    Log::Info("a line");
    StepPastReports();
    EXPECT_EQ(PostCount(), 0u);
}

TEST_F(DiscordLoggerTest, WhatIsSentIsBounded) {
    UseAddress();
    AddReporter();
    // A burst: no more than kMaxPending wait, the rest are dropped and said so once; the waiting
    // ones go out one at a time, kMinSecondsBetweenPosts apart.
    for (int i = 0; i < 12; ++i) DiscordLogger::HandleLog("burst " + std::to_string(i), "stack-" + std::to_string(i), LogLevel::Exception);
    engine.RunFrames(60);  // one second of the virtual clock: room for the first post only
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[DiscordLogger] | 4 reports were dropped: more than 8 were waiting"));
    EXPECT_LE(PostCount(), 1u);
    ASSERT_TRUE(WaitForPosts(DiscordLogger::kMaxPending));
    StepPastReports();
    EXPECT_EQ(PostCount(), DiscordLogger::kMaxPending);

    // A long message is cut in the chat text and in the file.
    DiscordLogger::HandleLog(std::string(100'000, 'x'), "stack-long", LogLevel::Exception);
    ASSERT_TRUE(WaitForPosts(DiscordLogger::kMaxPending + 1));
    const Post first = PostAt(DiscordLogger::kMaxPending);
    // The code fence, the [Exception] tag and the line breaks around the message take 25
    // characters, so 32 covers them.
    EXPECT_LE(first.at("content").content.size(), DiscordLogger::kMaxMessageChars + 32);
    // Allows for two texts of full length plus 4096 bytes for the header and the other details.
    EXPECT_LE(first.at(DiscordLogger::GetLogCrashID()).content.size(), 2 * DiscordLogger::kMaxFileTextBytes + 4096);

    // And no more than kMaxReportsPerRun in a run.
    const std::size_t cap = DiscordLogger::kMaxReportsPerRun;
    // Nine posts are already in. The reports with i from 0 to 10 bring them to 20, the cap, and
    // the remaining nine are refused. Waiting after each one keeps the queue from overflowing, so
    // the cap is the only limit at work; std::min stops the wait from asking for more than can
    // come.
    for (std::size_t i = 0; i < cap; ++i) {
        DiscordLogger::HandleLog("late " + std::to_string(i), "late-" + std::to_string(i), LogLevel::Exception);
        ASSERT_TRUE(WaitForPosts(std::min(DiscordLogger::kMaxPending + 2 + i, cap)));
    }
    StepPastReports();
    EXPECT_EQ(PostCount(), static_cast<std::size_t>(DiscordLogger::kMaxReportsPerRun));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[DiscordLogger] | 20 reports were sent in this run; later ones are not"));
}

TEST_F(DiscordLoggerTest, ASecondReporterRemovesItselfAndTheFirstKeepsReporting) {
    UseAddress();
    DiscordLogger& first = AddReporter();
    AddReporter();
    // Gives the second reporter a frame to remove itself before Instance is checked and a failure
    // is raised.
    engine.StepFrame();
    EXPECT_EQ(DiscordLogger::Instance(), &first);
    Log::Exception("reported once, not twice");
    ASSERT_TRUE(WaitForPosts(1));
    StepPastReports();
    EXPECT_EQ(PostCount(), 1u);
}

TEST_F(DiscordLoggerTest, AnInactiveReporterDoesNotListen) {
    UseAddress();
    DiscordLogger& reporter = AddReporter();
    reporter.SetEnabled(false);
    Log::Exception("while disabled");
    // Switched on again before any frame is stepped, so a failure that had merely been held back
    // while disabled would now be posted and break the count.
    reporter.SetEnabled(true);
    StepPastReports();
    EXPECT_EQ(PostCount(), 0u);
}

}  // namespace
}  // namespace com::vellum
