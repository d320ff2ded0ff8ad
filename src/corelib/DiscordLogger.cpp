// The remote log reporter: which log lines become reports, the form of a report, and its
// bounded, never-blocking delivery through the engine's web client.
#include "corelib/DiscordLogger.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/device/ScreenCapture.h"
#include "engine/routine/RoutineWaits.h"
#include "engine/storage/Settings.h"
#include "engine/storage/StoredRandomId.h"
#include "engine/time/Time.h"
#include "engine/web/WebAddress.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebResponse.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define BOPPER_HAS_BACKTRACE 1
#endif

#ifndef BOPPER_VERSION
#define BOPPER_VERSION "0.0.0"
#endif

namespace com::vellum {

using bopper::Log;
using bopper::LogLevel;

// Defined here rather than in the header because the fallback for BOPPER_VERSION exists only in
// this file. Without a version from the build, the crash id ends in "_v0.0.0".
std::string DiscordLogger::applicationVersion = BOPPER_VERSION;

namespace {

// Everything a log line on another thread may touch, behind one lock.
struct Shared {
    // Guards this struct's queueing state and the deque behind Waiting(). It is not recursive, so
    // code that holds it must not call anything that locks it again, such as HandleLog or
    // PostedCount.
    std::mutex mutex;
    // Keyed by the whole stack text, not the message: two different messages from the same stack
    // give one report. A stack stays here even if its report is then dropped by Queue, so it is
    // not offered again before ResetRun.
    std::set<std::string, std::less<>> lastErrors;
    int dropped = 0;
    int posted = 0;
    bool toldOfCap = false;
    bool toldOfAddress = false;
};
// A function-local static is built on first use, and that is thread-safe, so a log line on
// whichever thread comes first finds the state ready.
Shared& State() {
    static Shared shared;
    return shared;
}

// Owns copies of the texts, because the views given to HandleLog need not outlive the call while
// the report waits for a later frame.
struct Queued {
    std::string msg;
    std::string stack;
    LogLevel type;
    bool screenshot;
};
// Touch it only with State().mutex held. Reports enter at the back and leave at the front, so the
// oldest is sent first.
std::deque<Queued>& Waiting() {
    static std::deque<Queued> waiting;
    return waiting;
}

// Called with the lock held; never logs (a log line here would come back through the sink).
void Queue(Queued report) {
    auto& waiting = Waiting();
    // The newest report is the one given up: with eight waiting, a ninth is only counted, and the
    // earlier failures, often the cause of the later ones, keep their places.
    if (waiting.size() >= DiscordLogger::kMaxPending) {
        ++State().dropped;
        return;
    }
    waiting.push_back(std::move(report));
}

// Not owned. While it is null, ReadAddress gives an empty address, so nothing is posted;
// screenshots are off and the install id reads "(none)".
bopper::Settings* gSettings = nullptr;
DiscordLogger* gInstance = nullptr;

// The empty optional means "not built yet". ResetRun empties all three caches, and the next getter
// call builds the text again.
std::optional<std::string>& CachedHeader() {
    static std::optional<std::string> text;
    return text;
}
std::optional<std::string>& CachedCrashId() {
    static std::optional<std::string> text;
    return text;
}
std::optional<std::string>& CachedDeviceInfo() {
    static std::optional<std::string> text;
    return text;
}

// At most `limit` bytes of `text`, cut at a character boundary, marked when cut.
std::string Bounded(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // text[end] is the first byte left out. If it continues a character (10xxxxxx), the cut moves
    // back to that character's first byte. With limit 1500 and a two-byte character at 1499 and
    // 1500, end becomes 1499 and the result has 1502 bytes, so the marker can take the result up
    // to three bytes past the limit.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

std::string Megabytes(double bytes) {
    char out[32];
    // The fixed width of 10 lines the figures up in the report: 1572864 bytes gives "1.50" with
    // six spaces before it.
    std::snprintf(out, sizeof out, "%10.2f", bytes / 1048576.0);
    return out;
}

// A case-sensitive search for each part anywhere in the full message, before any cutting.
bool IsFiltered(std::string_view msg) {
    return std::any_of(DiscordLogger::filteredMessages.begin(), DiscordLogger::filteredMessages.end(),
                       [&](const std::string& part) { return msg.find(part) != std::string_view::npos; });
}

// Every line of the log, handed to HandleLog with the stack it was written from.
class ReportSink : public bopper::LogSink {
public:
    // Runs on the thread that wrote the line, so the stack taken here is the one that led to the
    // log call. Taking it later, in SendNext, would show only the main thread's routine.
    void Write(LogLevel level, std::string_view message) override {
        // Only the kinds that may be reported are worth a stack trace.
        if (std::find(DiscordLogger::allowedLogTypes.begin(), DiscordLogger::allowedLogTypes.end(), level) ==
            DiscordLogger::allowedLogTypes.end())
            return;
        DiscordLogger::HandleLog(message, DiscordLogger::CurrentStackTrace(), level);
    }
};
// One sink for the whole program, not one per component, so the pointer given to Log does not
// depend on a component's lifetime.
ReportSink gSink;
bool gSinkAdded = false;

bool IncludeScreenshot() { return gSettings != nullptr && gSettings->GetInt(DiscordLogger::kIncludeScreenshotKey, 0) != 0; }

std::string ReadAddress() { return gSettings ? gSettings->GetString(DiscordLogger::kUrlKey, "") : std::string(); }

}  // namespace

void DiscordLogger::BindSettings(bopper::Settings* settings) {
    gSettings = settings;
    // The device description names the store's install id.
    std::lock_guard lock(State().mutex);
    // Only this text depends on the store; the header and crash id can stay. The next
    // GetDeviceInfo reads the id from the new store.
    CachedDeviceInfo().reset();
}
bopper::Settings* DiscordLogger::GetSettings() { return gSettings; }
DiscordLogger* DiscordLogger::Instance() { return gInstance; }

void DiscordLogger::Awake() {
    // A second component leaves before _registered is set. Its OnEnable, OnDisable and OnDestroy
    // then return at once, so its removal neither detaches the first reporter's sink nor clears
    // gInstance.
    if (gInstance != nullptr && gInstance != this) {
        GetSceneManager().Destroy(*this);
        return;
    }
    gInstance = this;
    _registered = true;
    DISCORD_WEBHOOK = ReadAddress();
    SHOW_SCREENSHOT = showScreenshot;
}

void DiscordLogger::OnEnable() {
    if (!_registered) return;
    // Removed first, so a reporter enabled again never listens twice.
    Log::RemoveSink(&gSink);
    Log::AddSink(&gSink);
    gSinkAdded = true;
    // Disabling alone leaves the routine running; it is started once.
    if (!IsRoutineRunning(_sender)) _sender = StartRoutine(SendAtEndOfFrames());
}

void DiscordLogger::OnDisable() {
    if (!_registered) return;
    // Stops only the listening. Reports already queued, and new ones from DevLog, are still sent
    // while the routine runs.
    Log::RemoveSink(&gSink);
    gSinkAdded = false;
}

void DiscordLogger::OnDestroy() {
    if (!_registered) return;
    if (gSinkAdded) Log::RemoveSink(&gSink);
    gSinkAdded = false;
    // Lets a reporter created later register itself in Awake.
    gInstance = nullptr;
}

void DiscordLogger::HandleLog(std::string_view msg, std::string_view stack, LogLevel type) {
    // ReportSink has checked the kind already, but this method is public and can be called without
    // the sink.
    if (std::find(allowedLogTypes.begin(), allowedLogTypes.end(), type) == allowedLogTypes.end()) return;
    // A filtered message leaves its stack free: a later, different failure there is still told.
    if (IsFiltered(msg)) return;
    Shared& state = State();
    std::lock_guard lock(state.mutex);
    // emplace reports false when the stack is already present, so testing and recording are one
    // step under the lock and two threads with the same stack cannot both queue it.
    if (!state.lastErrors.emplace(stack).second) return;
    // The final true only asks for a screenshot; SendNext still needs the player's setting before
    // it takes one.
    Queue({std::string(msg), std::string(stack), type, true});
}

// Goes straight to the queue, past the log, the kind check and the message filter. The stack rule
// still holds, so a call repeated from the same place along the same path is reported once per
// run.
void DiscordLogger::DevLog(std::string_view msg) {
    std::string stack = CurrentStackTrace();
    Shared& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.lastErrors.emplace(stack).second) return;
    Queue({std::string(msg), std::move(stack), LogLevel::Log, false});
}


bopper::Routine DiscordLogger::SendAtEndOfFrames() {
    for (;;) {
        co_await bopper::EndOfFrame{};
        SendNext();
    }
}

// Handles at most one report per call. Once taken from the queue, a report is either posted or
// discarded and never put back. With no address set, eight waiting reports are gone after eight
// frames, since the time between posts counts only from real posts.
void DiscordLogger::SendNext() {
    Shared& state = State();
    std::optional<Queued> next;
    int dropped = 0;
    {
        std::lock_guard lock(state.mutex);
        // Takes the count and leaves zero in one step under the lock. Drops that happen after this
        // go into the next frame's warning.
        std::swap(dropped, state.dropped);
        if (_posting || Waiting().empty()) {
            next.reset();
        } else if (GetTime().realtimeSinceStartup - _lastPostTime >= kMinSecondsBetweenPosts) {
            // _lastPostTime starts at -1e9, so the first report passes at once. After a post at
            // 10.0 seconds, a report waits at 11.5 and goes at 12.0.
            next = std::move(Waiting().front());
            Waiting().pop_front();
        }
    }
    // Logged after the lock is released, since log lines come back through the sink.
    if (dropped > 0)
        Log::Warning("[DiscordLogger] | " + std::to_string(dropped) + " reports were dropped: more than " +
                     std::to_string(kMaxPending) + " were waiting");
    if (!next) return;

    // Read again for each report, so a changed setting takes effect without a restart.
    DISCORD_WEBHOOK = ReadAddress();
    // No address: reporting is off, and the report goes nowhere.
    if (DISCORD_WEBHOOK.empty()) return;
    std::string why;
    if (!bopper::WebAddress::Check(DISCORD_WEBHOOK, why)) {
        if (!state.toldOfAddress) {
            state.toldOfAddress = true;
            // The address itself is never written: it carries the webhook's secret.
            Log::Warning(std::string("[DiscordLogger] | the setting ") + kUrlKey + " is not an address reports may go to (" +
                         why + "); no report is sent");
        }
        return;
    }
    // Counts posts started, not delivered: a failed post uses up one of the twenty. The twentieth
    // report passes with posted at 19, and the next one is discarded.
    if (state.posted >= kMaxReportsPerRun) {
        if (!state.toldOfCap) {
            state.toldOfCap = true;
            Log::Warning("[DiscordLogger] | " + std::to_string(kMaxReportsPerRun) +
                         " reports were sent in this run; later ones are not");
        }
        return;
    }

    std::string screenshot;
    if (next->screenshot && IncludeScreenshot())
        screenshot = screenCapture ? screenCapture() : bopper::ScreenCapture::CaptureJpeg(GetEngine());
    auto parts = GetFormData(next->msg, next->stack, next->type, screenshot.empty() ? nullptr : &screenshot);
    // These three are set before Send. If the callback ran inside Send, setting _posting
    // afterwards would leave it true and hold back every later report.
    ++state.posted;
    _posting = true;
    _lastPostTime = GetTime().realtimeSinceStartup;
    GetEngine().GetWeb().Send(
        bopper::WebRequest::PostMultipart(DISCORD_WEBHOOK, std::move(parts)),
        [this](const bopper::WebResponse& response) {
            // Cleared on failure as well as success; otherwise one failed post would stop the
            // queue.
            _posting = false;
            // Not retried; the reason only, never the address.
            if (!response.IsSuccess())
                Log::Info(std::string("[DiscordLogger] | a report was not delivered: ") + bopper::WebResultName(response.result));
        },
        {}, Token());
}

int DiscordLogger::PostedCount() {
    std::lock_guard lock(State().mutex);
    return State().posted;
}

void DiscordLogger::ResetRun() {
    Shared& state = State();
    std::lock_guard lock(state.mutex);
    // With the stacks forgotten, a failure already reported can be reported again. _posting and
    // _lastPostTime belong to the component and are not reset, so a post in flight is still waited
    // for and the spacing is kept.
    state.lastErrors.clear();
    Waiting().clear();
    state.dropped = 0;
    state.posted = 0;
    state.toldOfCap = false;
    state.toldOfAddress = false;
    CachedHeader().reset();
    CachedCrashId().reset();
    CachedDeviceInfo().reset();
}

// Built on the first call. A later change to applicationIdentifier or applicationVersion does not
// show until ResetRun, which also ends the life of the text behind the returned reference.
const std::string& DiscordLogger::GetHeader() {
    auto& header = CachedHeader();
    if (!header) {
#ifdef NDEBUG
        const char* build = "release";
#else
        const char* build = "debug";
#endif
        const char* platform = "Linux";
#if defined(__ANDROID__)
        platform = "Android";
#elif defined(__APPLE__)
        platform = "macOS";
#elif defined(_WIN32)
        platform = "Windows";
#endif
        header = "App:\t\t" + applicationIdentifier + "\nVersion:\tv" + applicationVersion + "\nPlatform:\t" + platform + " (" +
                 build + ")";
    }
    return *header;
}

const std::string& DiscordLogger::GetLogCrashID() {
    auto& id = CachedCrashId();
    if (!id) {
        // Takes what follows the last dot: "com.vellum.bopper" with version 0.0.0 gives
        // "bopper_v0.0.0". Without a dot the whole identifier is used; an empty identifier, or one
        // ending in a dot, gives "(unknown)".
        const std::size_t dot = applicationIdentifier.rfind('.');
        std::string last = dot == std::string::npos ? applicationIdentifier : applicationIdentifier.substr(dot + 1);
        if (last.empty()) last = "(unknown)";
        id = last + "_v" + applicationVersion;
    }
    return *id;
}

const std::string& DiscordLogger::GetDeviceInfo() {
    auto& info = CachedDeviceInfo();
    if (!info) {
        // The system's name, release and machine type; never its node (host) name, which the
        // owner chose.
        std::string system = "(unknown)", family = "(unknown)", machine = "(unknown)";
        if (utsname name{}; ::uname(&name) == 0) {
            family = name.sysname;
            system = std::string(name.sysname) + " " + name.release;
            machine = name.machine;
        }
        const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
        // sysconf gives -1 for a value it cannot tell, hence the checks and the fallback of 0. The
        // widening comes before the multiplication: 4194304 pages of 4096 bytes give 16384 MB.
        const long long memoryMb = pages > 0 && pageSize > 0 ? static_cast<long long>(pages) * pageSize / 1048576 : 0;
        const std::string installId = gSettings ? bopper::StoredRandomId(*gSettings, kInstallIdKey) : "(none)";
        info = "deviceType:\t\tDesktop\ndeviceModel:\t\t" + machine + "\noperatingSystem:\t" + system +
               "\noperatingSystemFamily:\t" + family + "\ninstallId:\t\t" + installId + "\n\nprocessorCount:\t\t" +
               std::to_string(std::thread::hardware_concurrency()) + "\nsystemMemorySize:\t" + std::to_string(memoryMb) +
               "\n";
    }
    return *info;
}

// Not cached, unlike the device description, because the figures change while the program runs.
// Where the file cannot be read, both process sizes stay 0.
std::string DiscordLogger::GetDeviceStatus() {
    // The process's resident and virtual sizes (pages, from /proc/self/statm).
    double virtualBytes = 0, residentBytes = 0;
    if (std::ifstream statm("/proc/self/statm"); statm) {
        double size = 0, resident = 0;
        if (statm >> size >> resident) {
            const double page = static_cast<double>(::sysconf(_SC_PAGESIZE));
            virtualBytes = size * page;
            residentBytes = resident * page;
        }
    }
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    const double total = pages > 0 && pageSize > 0 ? static_cast<double>(pages) * static_cast<double>(pageSize) : 0.0;
    // With 4096-byte pages, 50000 virtual and 12800 resident pages read as 195.31 MB reserved,
    // 50.00 MB allocated and 145.31 MB unused.
    return "Total Memory:    " + Megabytes(total) + " MB\nAllocated:       " + Megabytes(residentBytes) +
           " MB\nReserved:        " + Megabytes(virtualBytes) + " MB\nUnused Reserved: " +
           Megabytes(std::max(0.0, virtualBytes - residentBytes)) + " MB";
}

std::vector<bopper::WebFormPart> DiscordLogger::GetFormData(std::string_view msg, std::string_view stack, LogLevel type,
                                                            const std::string* screenshot) {
    const std::string shortMsg = Bounded(msg, kMaxMessageChars);
    std::string tagged;
    switch (type) {
    case LogLevel::Error: tagged = "[LogError]: \n" + shortMsg; break;
    case LogLevel::Exception:
        // Searches the full message, so the tag is right even when the marker lies beyond the part
        // kept in shortMsg.
        tagged = (msg.find("AssertionException: ") != std::string_view::npos ? "[Assert]: \n" : "[Exception]: \n") + shortMsg;
        break;
    // A developer message (DevLog) is the only report of this kind.
    case LogLevel::Log: tagged = "[Dev]: \n" + shortMsg; break;
    default: tagged = shortMsg; break;
    }
    std::vector<bopper::WebFormPart> parts;
    // The message was cut before the fence is put round it, so the closing fence is never lost to
    // the limit.
    parts.push_back({"content", "```css\n" + tagged + "\n```", "", ""});
    const std::string& id = GetLogCrashID();
    // The crash id serves as both the part's name and the file's name. The file carries the
    // message again with the larger limit, so text cut from the chat line can still be read here.
    parts.push_back({id,
                     GetHeader() + "\n\n" + Bounded(msg, kMaxFileTextBytes) + "\n\n" + Bounded(stack, kMaxFileTextBytes) +
                         "\n-----\n\n" + GetDeviceStatus() + "\n-----\n\n" + GetDeviceInfo(),
                     id + ".txt", "text/plain; charset=utf-8"});
    if (screenshot != nullptr)
        parts.push_back({"screenshot", *screenshot, SHOW_SCREENSHOT ? "screenshot.jpg" : "screenshot.jpg.dat", "image/jpeg"});
    return parts;
}

std::string DiscordLogger::CurrentStackTrace() {
    std::string out;
#ifdef BOPPER_HAS_BACKTRACE
    // Deeper stacks are cut to the 48 innermost frames, which gives at most 47 lines as frame 0 is
    // skipped.
    void* frames[48];
    const int count = ::backtrace(frames, 48);
    char** names = ::backtrace_symbols(frames, count);
    // Frame 0 is this function; the log's own frames above the caller differ by entry point only.
    for (int i = 1; i < count; ++i) {
        out += names ? names[i] : "?";
        out += '\n';
    }
    // backtrace_symbols puts the array and its strings in one allocation, so this single call
    // frees them all; the strings must not be freed one by one. It may also return null, which
    // free accepts.
    std::free(names);
#endif
    return out;
}

}  // namespace com::vellum
