// Catching what a command lets escape.
#include "app/CommandBoundary.h"

#include <cstdio>
#include <exception>
#include <new>

namespace bopper {
namespace {

// Without allocating: the memory may be gone.
void Report(std::string_view name, const char* what) noexcept {
    std::fprintf(stderr, "bopper %.*s: %s\n", static_cast<int>(name.size()), name.data(), what);
    std::fflush(stderr);
}

}  // namespace

int CommandBoundary::Run(std::string_view name, const std::function<int()>& command) noexcept {
    try {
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
