// CommandBoundary: what escapes a command ends it with one line on stderr and exit code 1. (Memory
// that really runs out is tried on the executable, in CommandLineTest.)
#include "app/CommandBoundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

namespace bopper {
namespace {

TEST(CommandBoundary, WhatEscapesACommandIsOneLineAndAFailedRun) {
    const struct {
        const char* name;
        std::function<int()> command;
        int code;
        const char* says;
    } cases[] = {
        {"its own code", [] { return 2; }, 2, ""},
        {"memory running out", []() -> int { throw std::bad_alloc(); }, 1, "bopper simulate: out of memory; the run stops here\n"},
        {"a length past what a container holds", []() -> int { throw std::length_error("vector::reserve"); }, 1,
         "bopper simulate: unexpected error: vector::reserve\n"},
        {"an error of ours", []() -> int { throw std::runtime_error("the clock went backwards"); }, 1,
         "bopper simulate: unexpected error: the clock went backwards\n"},
        {"something not an exception", []() -> int { throw 42; }, 1, "bopper simulate: unexpected error; the run stops here\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        const int code = CommandBoundary::Run("simulate", c.command);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(err.rfind(c.says, 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.code == 1 ? 1 : 0) << err;
    }
}

}  // namespace
}  // namespace bopper
