// The crash report: a signal handler that writes what it can without allocating, and the next
// run's look at what was left.
#include "app/CrashReport.h"

#include "engine/log/Log.h"
#include "engine/storage/Settings.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

namespace bopper {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kStackBytes = 64 * 1024;
constexpr int kFrames = 64;

// Set when installing, read by the handler.
char g_folder[PATH_MAX];
std::size_t g_folderLength = 0;
bool g_installed = false;
alignas(16) char g_stack[kStackBytes];
// What was there before: put back on uninstalling (a sanitizer's own handlers, in the tests).
struct sigaction g_previous[std::size(kSignals)];
stack_t g_previousStack{};

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV, an invalid memory access";
        case SIGBUS: return "SIGBUS, a bus error";
        case SIGFPE: return "SIGFPE, an arithmetic error";
        case SIGILL: return "SIGILL, an illegal instruction";
        case SIGABRT: return "SIGABRT, an abort";
    }
    return "a fatal signal";
}

// Appends the decimal digits of `value` (zero-padded to `width`) at `out`; returns the end.
char* Digits(char* out, long long value, int width) {
    char reversed[24];
    int n = 0;
    const bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        reversed[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < 23);
    while (n < width && n < 23) reversed[n++] = '0';
    if (negative) *out++ = '-';
    while (n > 0) *out++ = reversed[--n];
    return out;
}

// "crash-YYYYMMDDTHHMMSSZ.txt" at `out` (at least 40 bytes); returns the end. Only arithmetic, so
// a signal handler may use it: the civil date of a day count since 1970.
char* FormatName(char* out, long long seconds) {
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long long year = yearOfEra + era * 400;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    if (month <= 2) ++year;
    static constexpr char kPrefix[] = "crash-";
    std::memcpy(out, kPrefix, sizeof kPrefix - 1);
    out += sizeof kPrefix - 1;
    out = Digits(out, year, 4);
    out = Digits(out, month, 2);
    out = Digits(out, day, 2);
    *out++ = 'T';
    out = Digits(out, rest / 3600, 2);
    out = Digits(out, rest / 60 % 60, 2);
    out = Digits(out, rest % 60, 2);
    static constexpr char kSuffix[] = "Z.txt";
    std::memcpy(out, kSuffix, sizeof kSuffix - 1);
    return out + sizeof kSuffix - 1;
}

void Put(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}
void Put(int fd, const char* text) { Put(fd, text, std::strlen(text)); }

void OnFatalSignal(int sig, siginfo_t*, void*) {
    char path[PATH_MAX + 48];
    std::memcpy(path, g_folder, g_folderLength);
    char* end = path + g_folderLength;
    *end++ = '/';
    end = FormatName(end, static_cast<long long>(::time(nullptr)));
    *end = '\0';
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        char line[64];
        char* at = line;
        static constexpr char kSignal[] = "signal ";
        std::memcpy(at, kSignal, sizeof kSignal - 1);
        at = Digits(at + sizeof kSignal - 1, sig, 1);
        Put(fd, line, static_cast<std::size_t>(at - line));
        Put(fd, " (");
        Put(fd, SignalName(sig));
        Put(fd, ")\n");
        const long tid = ::syscall(SYS_gettid);
        if (tid == ::getpid()) {
            Put(fd, "thread: the main thread\n");
        } else {
            at = Digits(line, tid, 1);
            Put(fd, "thread: ");
            Put(fd, line, static_cast<std::size_t>(at - line));
            Put(fd, " (not the main thread)\n");
        }
        Put(fd, "backtrace:\n");
        void* frames[kFrames];
        const int count = ::backtrace(frames, kFrames);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    // The handler was reset on entry: the signal now ends the process as it would have.
    ::raise(sig);
}

}  // namespace

void CrashReport::Install(const std::filesystem::path& dataFolder) {
    const std::string folder = dataFolder.string();
    if (folder.empty() || folder.size() >= sizeof g_folder) {
        Log::Warning("[CrashReport] | the data folder's path is too long for crash reports; none will be written");
        return;
    }
    std::memcpy(g_folder, folder.data(), folder.size());
    g_folderLength = folder.size();
    if (g_installed) return;
    // The first backtrace loads what it needs; in the handler that must already be done.
    void* warm[1];
    (void)::backtrace(warm, 1);
    stack_t stack{};
    stack.ss_sp = g_stack;
    stack.ss_size = kStackBytes;
    ::sigaltstack(&stack, &g_previousStack);
    struct sigaction action{};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &action, &g_previous[i]);
    g_installed = true;
}

void CrashReport::Uninstall() {
    if (!g_installed) return;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_previous[i], nullptr);
    // Put back the stack that was there, or none (a disabled stack of ours must not stay).
    if (!(g_previousStack.ss_flags & SS_DISABLE) && g_previousStack.ss_sp) {
        ::sigaltstack(&g_previousStack, nullptr);
    } else {
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        ::sigaltstack(&none, nullptr);
    }
    g_installed = false;
}

std::vector<std::filesystem::path> CrashReport::ReportEarlier(const std::filesystem::path& dataFolder,
                                                              Settings& settings) {
    const std::string last = settings.GetString(kLastReportedKey, "");
    std::vector<std::filesystem::path> reports;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != FileName(0).size() || name.rfind("crash-", 0) != 0 || !name.ends_with("Z.txt")) continue;
        if (name <= last || !it->is_regular_file(ec)) continue;
        reports.push_back(it->path());
    }
    // The names hold the time with fixed widths: their order is the order of the crashes.
    std::sort(reports.begin(), reports.end());
    for (const std::filesystem::path& report : reports) {
        std::string first;
        std::ifstream in(report);
        std::getline(in, first);
        if (first.size() > 120) first.resize(120);
        Log::Warning("[CrashReport] | an earlier run crashed (" + first + "); its report is " + report.string());
    }
    if (!reports.empty()) settings.SetString(kLastReportedKey, reports.back().filename().string());
    return reports;
}

std::string CrashReport::FileName(long long secondsSince1970) {
    char name[48];
    char* end = FormatName(name, secondsSince1970);
    return std::string(name, end);
}

}  // namespace bopper
