// What the fuzz targets share: quiet output, a scratch folder per process, and checks that
// stop the run loudly (a broken promise is a finding, like a crash).
#pragma once

#include "engine/log/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <streambuf>
#include <string_view>

namespace bopper::fuzz {

inline std::string_view TextOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// While it lives, the log's console and std::cout/std::cerr print nothing: millions of runs
// would drown the fuzzer's own report.
class QuietOutput {
public:
    QuietOutput() : _out(std::cout.rdbuf(&_null)), _err(std::cerr.rdbuf(&_null)) { Log::SetConsoleEnabled(false); }
    ~QuietOutput() {
        std::cout.rdbuf(_out);
        std::cerr.rdbuf(_err);
        Log::SetConsoleEnabled(true);
    }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    struct NullBuffer final : std::streambuf {
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    };
    NullBuffer _null;
    std::streambuf* _out;
    std::streambuf* _err;
};

// A folder of this process's own, made on first use and removed at exit.
const std::filesystem::path& ScratchFolder();

// Writes `text` to `file` (replacing it); false when it cannot.
bool WriteFile(const std::filesystem::path& file, std::string_view text);

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", what, file, line);
    std::abort();
}

}  // namespace bopper::fuzz

#define BOPPER_FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::bopper::fuzz::Broken(#condition, __FILE__, __LINE__))
