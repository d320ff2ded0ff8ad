// AnalyticsJournal: where our analytics back ends send their events. Each event becomes one JSON
// line appended to analytics.jsonl in the data folder:
//   {"time":"2026-12-25T01:11:02.123Z","backEnd":"firebase","event":"song_result",
//    "userId":"<install id>","parameters":{...},"userProperties":{...}}
// (time in UTC; parameters in the order given; no hardware or device identifier is ever written:
// the user id is the random install id the back end was given). The file is bounded: before a line
// would take it past the rotation size (8 MB) it becomes analytics.jsonl.1, the old .1 becomes .2
// and the old .2 is gone. A write that fails (disk full, folder gone) logs one warning per run of
// failures and the game goes on; the next event tries again (a file removed while open is noticed
// and made anew, not written into unseen).
//
// When a collector is attached (the setting "analytics.collectorUrl" names an address the web
// client may reach) every line is also queued there for posting (AnalyticsCollector).
//
// The back ends of one data folder share one journal (Shared), so their lines never interleave
// mid-line. Steady state allocates nothing: the line is built in a buffer kept from one event to
// the next and written with one system call. Main thread only.
#pragma once

#include "sdk/analytics/AnalyticsCollector.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace bopper {
class Engine;
}

namespace Corvane::QuorumSDK::Core {

class AnalyticsJournal {
public:
    // A parameter as written: text, a whole number or a floating number.
    using Value = std::variant<std::string_view, std::int64_t, double>;
    struct Parameter {
        std::string_view name;
        Value value;
    };
    using Property = std::pair<std::string, std::string>;

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::uintmax_t kRotateBytes = 8u << 20;
    // The stored setting with the collector's address; empty (the default): nothing is posted.
    static constexpr const char* kCollectorUrlKey = "analytics.collectorUrl";

    // The journal of the running engine's data folder, shared by every back end that holds it;
    // made with the first call, with a collector when the SDK's settings (CorConfig) name an
    // address. Without an engine or a data folder the journal keeps nothing (one warning).
    static std::shared_ptr<AnalyticsJournal> Shared();

    // A journal of its own in `folder` (empty: kept nowhere), posting to `collectorUrl` through
    // `engine` when both are given. The engine must outlive the journal.
    AnalyticsJournal(std::filesystem::path folder, std::string_view collectorUrl = {}, bopper::Engine* engine = nullptr);
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    void Append(std::string_view backEnd, std::string_view eventName, std::span<const Parameter> parameters,
                std::string_view userId, std::span<const Property> userProperties = {});

    // The wall clock the lines are stamped with (tests set their own).
    std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
    // The size at which the file rotates (tests use a small one).
    void SetRotateBytes(std::uintmax_t bytes) { _rotateBytes = bytes; }

    // Empty when the journal keeps nothing.
    const std::filesystem::path& Path() const { return _path; }
    // Null when nothing is posted.
    AnalyticsCollector* Collector() const { return _collector.get(); }

private:
    void BuildLine(std::string_view backEnd, std::string_view eventName, std::span<const Parameter> parameters,
                   std::string_view userId, std::span<const Property> userProperties);
    bool EnsureOpen();
    void Rotate();
    void WriteLine();
    void Fail(std::string_view what, int error);

    std::filesystem::path _path;
    // The file names as the system calls take them, made once.
    std::string _file, _old1, _old2;
    std::uintmax_t _rotateBytes = kRotateBytes;
    std::uintmax_t _size = 0;
    int _fd = -1;
    bool _failing = false;
    std::string _line;
    std::unique_ptr<AnalyticsCollector> _collector;
};

}  // namespace Corvane::QuorumSDK::Core
