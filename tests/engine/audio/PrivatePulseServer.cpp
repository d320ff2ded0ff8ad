// PrivatePulseServer: the server's folders, its start as a child process and its stop.
#include "PrivatePulseServer.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bopper {
namespace {

constexpr const char* kProgram = "/usr/bin/pulseaudio";

}  // namespace

bool PrivatePulseServer::Available() { return access(kProgram, X_OK) == 0; }

PrivatePulseServer::PrivatePulseServer() {
    if (!Available()) {
        _why = std::string(kProgram) + " is not installed";
        return;
    }
    char folder[] = "/tmp/bopper-pulse-test-XXXXXX";
    if (!mkdtemp(folder)) {
        _why = "no temporary folder";
        return;
    }
    _folder = folder;
    namespace fs = std::filesystem;
    fs::create_directories(_folder + "/config/pulse");
    fs::create_directories(_folder + "/run");
    std::ofstream(_folder + "/config/pulse/daemon.conf");
    std::ofstream(_folder + "/config/pulse/client.conf");
    const std::string socket = _folder + "/native";
    const std::string native = "module-native-protocol-unix auth-anonymous=1 socket=" + socket;
    const std::string home = _folder, config = _folder + "/config", run = _folder + "/run";

    const pid_t parent = getpid();
    _pid = fork();
    if (_pid == 0) {
        // Ends with the test process, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        unsetenv("PULSE_SERVER");
        execl("/usr/bin/timeout", "timeout", "300", kProgram, "-n", "--daemonize=no", "--use-pid-file=no",
              "--exit-idle-time=-1", "--realtime=no", "--high-priority=no", "--log-target=stderr",
              "--log-level=error", "-L", native.c_str(), "-L", "module-null-sink sink_name=test rate=44100",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    if (_pid < 0) {
        _why = "fork failed";
        return;
    }
    // Answers once its socket is there.
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(socket)) {
            // Bound before it listens: a moment more for it to take connections.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            _address = "unix:" + socket;
            return;
        }
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _pid = -1;
            _why = "pulseaudio ended at once";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    _why = "pulseaudio made no socket";
}

PrivatePulseServer::~PrivatePulseServer() {
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    if (!_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
}

}  // namespace bopper
