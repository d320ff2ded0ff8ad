// Catching what a command lets escape, with memory held back for the way out.
#include "app/CommandBoundary.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

namespace bopper {
namespace {

// Tearing a run down allocates too (destructors gather what they destroy), and a destructor
// that cannot allocate aborts the process. So a reserve is held while a command runs: the first
// allocation that fails gives it back and is tried again, the failure is noted, and the frame
// loop stops the run at the end of its frame, with room left for the way out. Should memory run
// out again with the reserve gone, the run ends at once, with the same line: thrown, the failure
// could reach a destructor, which would abort.
constexpr std::size_t kReserveBytes = 16u << 20;
void* gReserve = nullptr;
bool gRanOut = false;
std::string_view gCommand;

void Report(std::string_view name, const char* what) noexcept {
    std::fprintf(stderr, "bopper %.*s: %s\n", static_cast<int>(name.size()), name.data(), what);
    std::fflush(stderr);
}

void OnAllocationFailure() {
    gRanOut = true;
    if (gReserve != nullptr) {
        std::free(gReserve);
        gReserve = nullptr;
        return;
    }
    // Without allocating: write(2) of a fixed text.
    static constexpr char kTail[] = ": out of memory; the run stops here\n";
    static constexpr char kHead[] = "bopper ";
    [[maybe_unused]] ssize_t n = ::write(2, kHead, sizeof kHead - 1);
    n = ::write(2, gCommand.data(), gCommand.size());
    n = ::write(2, kTail, sizeof kTail - 1);
    ::_exit(CommandBoundary::kFailed);
}

// Holds the reserve and the handler for the command's lifetime, then puts back what was there.
class Reserve {
public:
    explicit Reserve(std::string_view name) {
        gCommand = name;
        gRanOut = false;
        // As much of it as there is: with none, the first failure ends the run.
        for (std::size_t bytes = kReserveBytes; !gReserve && bytes >= (1u << 20); bytes /= 4) gReserve = std::malloc(bytes);
        _previous = std::set_new_handler(OnAllocationFailure);
    }
    ~Reserve() {
        std::set_new_handler(_previous);
        std::free(gReserve);
        gReserve = nullptr;
    }
    Reserve(const Reserve&) = delete;
    Reserve& operator=(const Reserve&) = delete;

private:
    std::new_handler _previous = nullptr;
};

}  // namespace

bool CommandBoundary::RanOutOfMemory() { return gRanOut; }

void CommandBoundary::StopIfOutOfMemory() {
    if (gRanOut) throw std::bad_alloc();
}

int CommandBoundary::Run(std::string_view name, const std::function<int()>& command) noexcept {
    try {
        Reserve reserve(name);
        return command();
    } catch (const std::bad_alloc&) {
        Report(name, "out of memory; the run stops here");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bopper %.*s: unexpected error: %.300s\n", static_cast<int>(name.size()), name.data(), e.what());
        std::fflush(stderr);
    } catch (...) {
        Report(name, "unexpected error; the run stops here");
    }
    return kFailed;
}

}  // namespace bopper
