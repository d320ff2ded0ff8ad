// RuntimePlatform: the number that says which platform the game runs on, as services that are
// meant for one platform only compare it. Our desktop builds run as the desktop player of their
// system (Linux 13, Windows 2, macOS 1); the authoring-tool codes (0, 7) and the phones' (8, 11)
// are there for services written for them, and for tests that play another platform.
#pragma once

namespace bopper {

enum class RuntimePlatform : int {
    MacEditor = 0,
    MacDesktop = 1,
    WindowsDesktop = 2,
    WindowsEditor = 7,
    IPhone = 8,
    Android = 11,
    LinuxDesktop = 13,
};

// The platform this build runs on.
constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::MacDesktop;
#elif defined(_WIN32)
    return RuntimePlatform::WindowsDesktop;
#else
    return RuntimePlatform::LinuxDesktop;
#endif
}

}  // namespace bopper
