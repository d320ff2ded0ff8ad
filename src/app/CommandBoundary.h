// CommandBoundary: where a command of the command line meets the process. Whatever escapes the
// command (memory running out, a fault of ours) ends it with one line on stderr and a non-zero
// exit code, not an abort.
#pragma once

#include <functional>
#include <string_view>

namespace bopper {

class CommandBoundary {
public:
    // The exit code of a run that ran out of memory or met an unexpected error.
    static constexpr int kFailed = 1;

    // Runs `command` and returns its exit code; an exception from it is reported on stderr as
    // "bopper <name>: ..." and returns kFailed.
    static int Run(std::string_view name, const std::function<int()>& command) noexcept;

    // Whether an allocation failed during the command, even one that the game caught and went
    // on from (a component's or a routine's failure is logged and the frame goes on).
    static bool RanOutOfMemory();
    // Throws std::bad_alloc if so: the frame loops call it, so that a run short of memory ends
    // instead of going on with parts of it missing.
    static void StopIfOutOfMemory();
};

}  // namespace bopper
