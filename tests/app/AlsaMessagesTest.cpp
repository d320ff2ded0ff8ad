// The sound library's error lines go to the log, not to stderr.
#include "app/AlsaMessages.h"

#include "engine/log/Log.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace bopper {
namespace {

// A device name no configuration knows: libasound reports it through its error handler, as it
// reports every card it cannot find while the sound output is probed.
TEST(AlsaMessages, TheLibrarysComplaintsAreLogLinesNotStderr) {
    LogCapture log;
    if (!AlsaMessages::SendToLog()) GTEST_SKIP() << "no libasound on this machine";
    void* library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);
    const auto open = reinterpret_cast<PcmOpen>(::dlsym(library, "snd_pcm_open"));
    ASSERT_NE(open, nullptr);

    ::testing::internal::CaptureStderr();
    void* pcm = nullptr;
    EXPECT_LT(open(&pcm, "bopper_no_such_device", 0, 0), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "[ALSA] | "));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "bopper_no_such_device"));
    ::dlclose(library);
}

}  // namespace
}  // namespace bopper
