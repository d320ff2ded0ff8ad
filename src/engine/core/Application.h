// Application: facts about the running program and requests to the system: data folders,
// system language, network reachability, opening an address, fullscreen, frame rate, quitting,
// focus and pause.
#pragma once

#include "engine/core/RuntimePlatform.h"

#include <string>
#include <string_view>
#include <vector>

namespace bopper {

class IPlatform;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    Application();

    // Set by the app at start-up (command line, platform defaults).
    std::string persistentDataPath;
    std::string temporaryCachePath;
    // The system's language by name ("English", "French", ...; "Unknown" if not recognised).
    std::string systemLanguage;
    // Read from the machine's network interfaces when the application starts (DetectReachability).
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    // Frames per second the platform paces to.
    int targetFrameRate = 60;
    // The platform the game runs on (the build's; tests may play another).
    RuntimePlatform platform = BuildPlatform();

    // Logged, then handed to the platform (the window platform opens it with the system's own
    // opener, never through a shell; the headless one records it). Only a web address
    // (IsWebAddress) is opened: anything else is refused with a warning.
    void OpenURL(std::string_view url);
    // "http://" or "https://" (in any case) and a host, with no blanks or control characters:
    // an address a browser opens and no other handler can claim.
    static bool IsWebAddress(std::string_view url);
    // Asks the platform to fill the screen or go back to its window (headless: recorded only).
    void SetFullscreen(bool on);
    // The frame loop stops after the current frame.
    void Quit() { _quitRequested = true; }
    bool IsQuitRequested() const { return _quitRequested; }
    bool IsFocused() const { return _focused; }
    bool IsPaused() const { return _paused; }

    // The language named by a locale such as "fr_FR.UTF-8"; "C" and "POSIX" count as English.
    static std::string LanguageFromLocale(std::string_view locale);
    // From LC_ALL, then LC_MESSAGES, then LANG.
    static std::string DetectSystemLanguage();

    // One network interface as the system lists it.
    struct NetworkInterface {
        std::string name;
        bool up = false;
        bool running = false;
        bool loopback = false;
        bool hasAddress = false;  // an IPv4 or IPv6 address
    };
    // Reachable (as a local area network: a desktop cannot tell a carrier's network apart) when
    // an interface other than loopback is up, running and has an address; else not reachable.
    static NetworkReachability ReachabilityOf(const std::vector<NetworkInterface>& interfaces);
    // The machine's interfaces now (none when they cannot be listed).
    static std::vector<NetworkInterface> NetworkInterfaces();
    static NetworkReachability DetectReachability() { return ReachabilityOf(NetworkInterfaces()); }

private:
    friend class Engine;

    IPlatform* _platform = nullptr;
    bool _quitRequested = false;
    bool _focused = true;
    bool _paused = false;
};

}  // namespace bopper
