// DiscordLogger: the scene component that reports the application's exceptions and failed
// assertions, and explicit developer messages, to a chat channel's webhook — one multipart form
// post per report: a short message, a text file with the application header, message, stack
// trace, memory status and device description, and (only when the player's settings allow it) a
// screenshot. One reporter is registered at a time; a second one destroys itself.
//
// Settings. The core library sits above the game's services and cannot reach their binding of
// the stored settings (StoredSettings); that binding hands its store here too
// (StoredSettings::Bind calls DiscordLogger::BindSettings), exactly as it does for the SDK layer's
// CorConfig. The reporter reads, from the bound store:
//   "reports.url"               the webhook address; empty or absent (the default): nothing is sent.
//                               It must be https (plain http only to this machine's loopback).
//                               The address carries the webhook's secret, so it is never logged,
//                               not even in part.
//   "reports.includeScreenshot" int, 1: attach a screenshot to exception and assertion reports;
//                               absent or 0 (the default): no screenshot is ever taken or sent.
//   "analytics.installId"       the random install id (StoredRandomId), sent in place of the
//                               device's unique identifier and the name its owner gave it; nothing
//                               else of the machine's identity (host name, user name) is read.
// With no store bound nothing is sent.
//
// Bounds. A report's message is cut to kMaxMessageChars in the chat text and the file's message
// and stack trace to kMaxFileTextBytes each; one post is in flight at a time, posts are at least
// kMinSecondsBetweenPosts of real time apart, at most kMaxPending reports wait (later ones are
// dropped and counted in one warning) and at most kMaxReportsPerRun are posted in a run.
//
// Subscribes (while active): every line of the game's log, through a log sink; a line may come
// from any thread, so the sink only queues the report (under a lock) and the sending happens on
// the main thread, at the end of a frame, through the engine's web client (never waited for).
// A failed post is ignored: nothing is retried.
#pragma once

#include "engine/core/Component.h"
#include "engine/log/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/web/WebRequest.h"

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bopper {
class Settings;
}

namespace com::vellum {

class DiscordLogger : public bopper::Component {
public:
    static constexpr const char* kUrlKey = "reports.url";
    static constexpr const char* kIncludeScreenshotKey = "reports.includeScreenshot";
    static constexpr const char* kInstallIdKey = "analytics.installId";

    static constexpr std::size_t kMaxMessageChars = 1500;
    static constexpr std::size_t kMaxFileTextBytes = 16 * 1024;
    static constexpr std::size_t kMaxPending = 8;
    static constexpr double kMinSecondsBetweenPosts = 2.0;
    static constexpr int kMaxReportsPerRun = 20;

    // The webhook address in use: read from the settings when the reporter is created and before
    // every post.
    static inline std::string DISCORD_WEBHOOK;
    // Attach a screenshot under its own name, so that the chat shows it (else as a ".dat" file).
    static inline bool SHOW_SCREENSHOT = false;
    // Messages containing one of these are never reported.
    static inline const std::vector<std::string> filteredMessages{
        "Failed to read input report",
        "FMOD failed to initialize the output",
        "Failed to create device file",
        "IOException: Disk full.",
        "Plugins.Countly.Persistance.Repositories.Repository`2[TEntity,TModel].Dequeue ()",
        "Plugins.Countly.Impl.CountlyBase.CheckInputEvent ()",
        "application not found",
        "Corvane.QuorumSDK.Core.Bootstrap:Start()",
    };
    // The log kinds that are reported.
    static inline const std::vector<bopper::LogLevel> allowedLogTypes{bopper::LogLevel::Assert, bopper::LogLevel::Exception};
    // Set by the application at start-up; they head every report.
    static inline std::string applicationIdentifier = "com.vellum.bopper";
    static std::string applicationVersion;
    // The application's screen as JPEG bytes (empty: none). Unset, the reporter's engine's screen
    // is captured (ScreenCapture: the renderer's frame read back; none headless without a target).
    // Only called when a screenshot is allowed and wanted.
    static inline std::function<std::string()> screenCapture;

    // Authored: copied to SHOW_SCREENSHOT when the reporter registers.
    bool showScreenshot = false;

    // The store the reporter reads its settings from; null unbinds. It must outlive its binding.
    static void BindSettings(bopper::Settings* settings);
    static bopper::Settings* GetSettings();

    // The registered reporter; null when there is none.
    static DiscordLogger* Instance();

    // Reports a developer message with the current stack trace, without a screenshot.
    static void DevLog(std::string_view msg);
    // One line of the log: reported when its kind is allowed, its message not filtered and its
    // stack trace not reported yet in this run.
    static void HandleLog(std::string_view msg, std::string_view stack, bopper::LogLevel type);

    // The report's parts. The header, crash id and device description are built once per run.
    static const std::string& GetHeader();
    static const std::string& GetLogCrashID();
    static const std::string& GetDeviceInfo();
    static std::string GetDeviceStatus();
    static std::vector<bopper::WebFormPart> GetFormData(std::string_view msg, std::string_view stack, bopper::LogLevel type,
                                                        const std::string* screenshot);

    // The calling thread's stack trace, one frame a line, without the reporter's own frames.
    static std::string CurrentStackTrace();

    // Forgets the run: the traces reported, the cached texts, the waiting reports and the counts.
    static void ResetRun();

    // Reports posted in this run, and the post in flight.
    static int PostedCount();
    bool IsPosting() const { return _posting; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bopper::Routine SendAtEndOfFrames();
    void SendNext();

    bopper::RoutineHandle _sender;
    bool _posting = false;
    double _lastPostTime = -1e9;
    bool _registered = false;
};

}  // namespace com::vellum
