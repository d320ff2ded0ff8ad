// PrivatePulseServer: a PulseAudio server of the test's own — its own runtime, config and home
// folders, one null sink, no system configuration — started as the user running the test and
// stopped with it (and by the kernel if the test dies: it gets SIGTERM when its parent goes, and
// ends by itself after a time limit in any case).
#pragma once

#include <string>
#include <sys/types.h>

namespace bopper {

class PrivatePulseServer {
public:
    // Starts it and waits until it answers; Address() is empty when it could not start (Why() says why).
    PrivatePulseServer();
    ~PrivatePulseServer();
    PrivatePulseServer(const PrivatePulseServer&) = delete;
    PrivatePulseServer& operator=(const PrivatePulseServer&) = delete;

    // False when no pulseaudio program is installed.
    static bool Available();
    // "unix:<folder>/native", for libpulse's server option.
    const std::string& Address() const { return _address; }
    const std::string& Why() const { return _why; }

private:
    std::string _folder;
    std::string _address;
    std::string _why;
    pid_t _pid = -1;
};

}  // namespace bopper
