// The log file: rotated at the start, opened without following links, one stamped line a write.
#include "app/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <system_error>

namespace bopper {
namespace {

std::filesystem::path Numbered(const std::filesystem::path& file, int n) {
    std::filesystem::path numbered = file;
    numbered += "." + std::to_string(n);
    return numbered;
}

// Renames move the names, never what a link points to, so older logs move along safely.
void Rotate(const std::filesystem::path& file) {
    std::error_code ec;
    for (int n = LogFile::kKeptRuns - 1; n >= 1; --n) {
        const std::filesystem::path from = n == 1 ? file : Numbered(file, n - 1);
        if (std::filesystem::symlink_status(from, ec).type() == std::filesystem::file_type::regular)
            std::filesystem::rename(from, Numbered(file, n), ec);
    }
}

// Opens `file` for writing from its start. Not through a link (O_NOFOLLOW), not blocking on a
// pipe (O_NONBLOCK, cleared once it is known to be a regular file), and only a regular file.
int OpenRegular(const std::filesystem::path& file, std::string& why) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = errno == ELOOP ? "is a symbolic link" : std::string("cannot be opened: ") + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        ::close(fd);
        return -1;
    }
    // Another name of the same file (a hard link) would be emptied with it.
    if (st.st_nlink > 1) {
        why = "has other names (hard links)";
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (::ftruncate(fd, 0) != 0) {
        why = std::string("cannot be emptied: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

LogFile::LogFile(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    std::error_code ec;
    const auto type = std::filesystem::symlink_status(file, ec).type();
    std::string why;
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular) {
        why = type == std::filesystem::file_type::symlink ? "is a symbolic link" : "is not a regular file";
    } else {
        Rotate(file);
        _fd = OpenRegular(file, why);
    }
    if (_fd < 0) {
        std::cerr << "bopper: warning: this run keeps no log: " << file.string() << " " << why
                  << (why.rfind("cannot", 0) == 0 ? "" : " (left as it is)") << std::endl;
    } else {
        Log::AddSink(this);
    }
    Log::SetConsoleLevel(LogLevel::Warning);
}

LogFile::~LogFile() {
    Log::SetConsoleLevel(LogLevel::Log);
    Log::RemoveSink(this);
    if (_fd < 0) return;
    WriteLine("log", _result.empty() ? std::string_view("the run ended without a result") : std::string_view(_result));
    ::close(_fd);
}

void LogFile::Write(LogLevel level, std::string_view message) { WriteLine(LogLevelName(level), message); }

void LogFile::WriteLine(std::string_view tag, std::string_view message) {
    if (_fd < 0) return;
    // UTC to the millisecond: "2026-12-24T20:03:07.123Z [log] ...".
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[40];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", static_cast<int>(millis));
    _line.assign(stamp);
    _line += " [";
    _line += tag;
    _line += "] ";
    _line += message;
    _line += '\n';
    // One write a line: a crash loses nothing written before it.
    const char* data = _line.data();
    std::size_t left = _line.size();
    while (left > 0) {
        const ssize_t written = ::write(_fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

}  // namespace bopper
