// The bopper executable run as real processes: --version, the songs and notifications commands,
// the bounds of a run, the location lookup of a run, eight simulations at once on one data folder,
// and a data folder that cannot be written.
#include "engine/device/LocalNotifications.h"
#include "engine/storage/Settings.h"
#include "engine/storage/TemporaryFolder.h"
#include "engine/web/LoopbackServer.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bopper {
namespace {

namespace fs = std::filesystem;

fs::path Fixture(const char* name) { return fs::path(BOPPER_FIXTURES) / "matches" / name; }

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Ran {
    int code = -1;
    std::string out, err;
};

// A started bopper process whose stdout and stderr go to files of `folder`.
class Process {
public:
    // `otherUser`: when the tests run as root, the process runs as nobody (root writes anywhere).
    // `memoryBytes`: a limit on the process's address space, for a run that runs out of memory.
    Process(const std::vector<std::string>& args, const fs::path& folder, const std::string& name, bool otherUser = false,
            rlim_t memoryBytes = 0)
        : _out(folder / (name + ".out")), _err(folder / (name + ".err")) {
        std::vector<std::string> argv = {BOPPER_EXECUTABLE};
        argv.insert(argv.end(), args.begin(), args.end());
        _pid = ::fork();
        if (_pid == 0) {
            const int out = ::open(_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = ::open(_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(err, 2);
            if (otherUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
            if (memoryBytes > 0) {
                const rlimit limit{memoryBytes, memoryBytes};
                if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(102);
            }
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            ::execv(raw[0], raw.data());
            ::_exit(101);
        }
    }
    // `code` is -1 when the process did not exit by itself (a signal, an abort).
    Ran Wait() {
        Ran ran;
        int status = 0;
        if (_pid > 0 && ::waitpid(_pid, &status, 0) == _pid && WIFEXITED(status)) ran.code = WEXITSTATUS(status);
        ran.out = ReadAll(_out);
        ran.err = ReadAll(_err);
        return ran;
    }

private:
    pid_t _pid = -1;
    fs::path _out, _err;
};

class CommandLineTest : public ::testing::Test {
protected:
    Ran Bopper(const std::vector<std::string>& args) { return Process(args, folder.Path(), "run").Wait(); }
    TemporaryFolder folder{"bopper-cli"};
};

TEST_F(CommandLineTest, VersionAndSongs) {
    const Ran version = Bopper({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "bopper 0.1.0\n");

    const Ran songs = Bopper({"songs"});
    EXPECT_EQ(songs.code, 0) << songs.err;
    EXPECT_NE(songs.out.find("Tutorial: easy normal hard\n"), std::string::npos) << songs.out;
    EXPECT_NE(songs.out.find("Sample: normal\n"), std::string::npos) << songs.out;
    const std::string charts = songs.out.substr(0, songs.out.find("\n\n") + 1);
    EXPECT_EQ(std::count(charts.begin(), charts.end(), '\n'), 14) << songs.out;
    // Then the menus' lists as the built-in configuration shapes them.
    EXPECT_NE(songs.out.find("\nSong selection, in menu order:\n  Tutorial (Tutorial)\n  Moonlit (Week 1)\n"),
              std::string::npos) << songs.out;
    EXPECT_NE(songs.out.find("\n  Encore (Week 1) locked\n"), std::string::npos) << songs.out;
    EXPECT_NE(songs.out.find("\nStory weeks:\n  The Crooner: Moonlit Smoothtalk Encore\n"), std::string::npos) << songs.out;
    EXPECT_EQ(songs.out.find("Sample ("), std::string::npos) << songs.out;  // a test chart, not a menu song
    EXPECT_EQ(songs.err, "");
}

// Local time is UTC in the processes started, for their lines' sake.
class UtcForChildren {
public:
    UtcForChildren() {
        if (const char* tz = std::getenv("TZ")) _old = tz;
        ::setenv("TZ", "UTC", 1);
    }
    ~UtcForChildren() {
        if (_old) ::setenv("TZ", _old->c_str(), 1);
        else ::unsetenv("TZ");
    }

private:
    std::optional<std::string> _old;
};

TEST_F(CommandLineTest, NotificationsListsTheStoredRemindersByFireTime) {
    UtcForChildren utc;
    const fs::path data = folder.Path() / "data";
    const Ran none = Bopper({"notifications", "--data-dir", data.string()});
    EXPECT_EQ(none.code, 0) << none.err;
    EXPECT_EQ(none.out, "No reminders scheduled\n");
    EXPECT_FALSE(fs::exists(data));  // listing makes nothing

    {
        auto settings = Settings::Open(data);
        auto store = LocalNotifications::Open(*settings);
        const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
        LocalNotification later{8, "reminders", "Three days", "Come back\x1b[2J", "icon_small", "", at + std::chrono::hours(72)};
        LocalNotification sooner{6, "reminders", "Eight hours", "The stage waits", "icon_small", "", at + std::chrono::hours(8)};
        store->SendNotificationWithExplicitId(later);
        store->SendNotificationWithExplicitId(sooner);
    }
    const Ran listed = Bopper({"notifications", "--data-dir", data.string()});
    EXPECT_EQ(listed.code, 0) << listed.err;
    EXPECT_EQ(listed.out,
              "6  15/01/2027 16:00:00  Eight hours: The stage waits\n"
              "8  18/01/2027 08:00:00  Three days: Come back\\x1B[2J\n");
    EXPECT_EQ(listed.err, "");
}

// A run looks the country up once from the address in its settings, and a new run's start cancels
// the reminders of the one before.
TEST_F(CommandLineTest, APlayRunAsksTheLocationServiceAndCancelsEarlierReminders) {
    test::LoopbackServer server;
    server.Routes().Get("/where", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"location":{"country":"FR"}})", "application/json");
    });
    server.Start();
    const fs::path data = folder.Path() / "data";
    {
        auto settings = Settings::Open(data);
        LocalNotification stale{6, "reminders", "Stale", "text", "icon_small", "", std::chrono::system_clock::now() + std::chrono::hours(1)};
        LocalNotifications::Open(*settings)->SendNotificationWithExplicitId(stale);
    }
    const Ran ran = Bopper({"play", "--headless", "--song", "Tutorial", "--data-dir", data.string(), "--set",
                            "location.serverUrl=" + server.Url("/"), "--set", "location.functionName=where"});
    EXPECT_EQ(ran.code, 0) << ran.err;
    const std::string log = ReadAll(data / "bopper.log");
    EXPECT_NE(log.find(R"(Received response from server: {"location":{"country":"FR"}})"), std::string::npos) << log;
    EXPECT_NE(log.find("location FR\n"), std::string::npos) << log;
    EXPECT_EQ(Bopper({"notifications", "--data-dir", data.string()}).out, "No reminders scheduled\n");
}

// `bopper songs` runs the start-up with its fetch: a document served on this machine retitles
// and unlocks the lists it prints; a broken one leaves the built-in lists, with a warning that
// gives its size only.
TEST_F(CommandLineTest, SongsShowsTheListsAsTheFetchedDocumentShapesThem) {
    std::string document = ReadAll(fs::path(BOPPER_ASSETS) / "configs" / "firebaseconfig.json");
    for (const auto& [from, to] : {std::pair<std::string, std::string>{R"("Title": "Moonlit")", R"("Title": "Moonlight Serenade")"},
                                   {R"("Id": "Encore", "Title": "Encore", "IsUnlock": false)",
                                    R"("Id": "Encore", "Title": "Encore", "IsUnlock": true)"}}) {
        ASSERT_NE(document.find(from), std::string::npos) << from;
        document.replace(document.find(from), from.size(), to);
    }
    test::LoopbackServer server;
    server.Routes().Get("/doc.json", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(document, "application/json");
    });
    server.Routes().Get("/broken.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"songMode\": [secret]}", "application/json");
    });
    server.Start();

    const Ran good = Bopper({"songs", "--set", "remoteConfig.url=" + server.Url("/doc.json")});
    EXPECT_EQ(good.code, 0) << good.err;
    EXPECT_NE(good.out.find("\nSong selection, in menu order:\n  Tutorial (Tutorial)\n  Moonlight Serenade (Week 1)\n"),
              std::string::npos) << good.out;
    EXPECT_NE(good.out.find("\n  Encore (Week 1)\n"), std::string::npos) << good.out;
    EXPECT_EQ(good.err, "");

    const Ran broken = Bopper({"songs", "--set", "remoteConfig.url=" + server.Url("/broken.json")});
    EXPECT_EQ(broken.code, 0) << broken.err;
    EXPECT_NE(broken.out.find("\n  Moonlit (Week 1)\n"), std::string::npos) << broken.out;
    EXPECT_NE(broken.err.find("[RemoteConfig] the fetched document is not used (22 bytes)"), std::string::npos) << broken.err;
    EXPECT_EQ(broken.err.find("secret"), std::string::npos) << broken.err;
}

// --set on the command line: this run reads the value, and it is not stored.
TEST_F(CommandLineTest, ASettingSetForTheRunIsNotStored) {
    const std::string data = (folder.Path() / "data").string();
    const Ran ran = Bopper({"--headless", "--set", "isFirstLaunch=1", "--data-dir", data});
    EXPECT_EQ(ran.code, 1) << ran.out << ran.err;
    EXPECT_NE(ran.out.find("bopper: the menus need a window"), std::string::npos) << ran.out;
    EXPECT_FALSE(Settings::Open(data)->HasKey("isFirstLaunch"));
}

TEST_F(CommandLineTest, ARunPastItsBoundsIsRefusedAtOnce) {
    const std::string taps = Fixture("taps_normal.json").string();
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"simulate", "--chart", taps, "--fps", "1000000000"}, "simulate: --fps must be 1 to 1000\n"},
        {{"simulate", "--chart", taps, "--music-length", "1e6"}, "--music-length must be a number of seconds above 0 and at most 7200"},
        {{"simulate", "--chart", Fixture("endless_hold_normal.json").string()}, "ends at 999999996.904 s, past the 7200 s (2 hours) a chart may last"},
        {{"play", "--headless", "--fps", "1000000000"}, "play: --fps must be 1 to 1000\n"},
        {{"--headless", "--fps", "1001"}, "play: --fps must be 1 to 1000\n"},
        {{"--screen", "Loading", "--headless"}, "bopper: --screen must be Entry, StoryMode, SongSelectionMode or Creative\n"},
        {{"--screen", "storymode", "--headless"}, "bopper: --screen must be Entry, StoryMode, SongSelectionMode or Creative\n"},
        {{"--set", "=1", "--headless"}, "bopper: --set wants KEY=VALUE"},
        {{"simulate", "--chart", taps, "--set", "noequals"}, "bopper: --set wants KEY=VALUE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", (folder.Path() / "data").string()});
        const Ran ran = Bopper(args);
        EXPECT_EQ(ran.code, 2);
        EXPECT_EQ(ran.out, "");
        EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
        EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
    }
}

TEST_F(CommandLineTest, EightSimulationsAtOnceOnOneDataFolderCountEveryFinishedSong) {
    const fs::path data = folder.Path() / "data";
    const std::vector<std::string> args = {"simulate", "--chart", Fixture("taps_normal.json").string(), "--inputs",
                                           Fixture("taps_inputs.txt").string(), "--data-dir", data.string()};
    std::vector<Process> runs;
    for (int i = 0; i < 8; ++i) runs.emplace_back(args, folder.Path(), "sim" + std::to_string(i));
    for (Process& run : runs) {
        const Ran ran = run.Wait();
        EXPECT_EQ(ran.code, 0) << ran.err;
        EXPECT_NE(ran.out.find(R"("progress":"stored")"), std::string::npos) << ran.out;
    }
    auto settings = Settings::Open(data);
    EXPECT_EQ(settings->GetInt("SongCompletedCountForShowRating"), 8);
    EXPECT_EQ(settings->GetInt("taps_normal"), 690);
}

TEST_F(CommandLineTest, AResultThatCannotBeStoredIsSaidAndTheExitCodeIsNotZero) {
    // A data folder the run may read but not write (its owner's, and the run another user's).
    const fs::path data = folder.Path() / "data";
    fs::create_directory(data);
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    const Ran ran = Process({"simulate", "--chart", Fixture("taps_normal.json").string(), "--inputs",
                             Fixture("taps_inputs.txt").string(), "--data-dir", data.string()},
                            folder.Path(), "readonly", true)
                        .Wait();
    EXPECT_EQ(ran.code, 3) << ran.err;
    EXPECT_NE(ran.out.find(R"("result":"SongEnd","progress":"not stored")"), std::string::npos) << ran.out;
    EXPECT_NE(ran.err.find("simulate: the result could not be stored in " + data.string()), std::string::npos) << ran.err;
    fs::permissions(data, fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(data / "settings.db"));
}

TEST_F(CommandLineTest, ARunThatRunsOutOfMemoryEndsWithOneLineNotAnAbort) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
    // 400,000 notes: their chart, timeline and arrows need far more than the 60 to 340 MB the
    // runs are given, and each runs short at another point (import, timeline, the match, the
    // teardown).
    const fs::path chart = folder.Path() / "many_normal.json";
    {
        std::ofstream out(chart);
        out << R"({"song": "many", "bpm": 150, "notes": [{"lengthInSteps": 16, "bpm": 150, "mustHitSection": true, "sectionNotes": [)";
        for (int i = 0; i < 400000; ++i) out << (i ? "," : "") << "[" << i * 10 << "," << i % 4 << ",0]";
        out << "]}]}";
    }
    // The smallest leaves room for loading the program and its libraries (the web and the
    // time-stretching libraries among them).
    for (rlim_t megabytes : {60, 100, 160, 220, 280, 340}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        const Ran ran = Process({"simulate", "--chart", chart.string(), "--autoplay"}, folder.Path(), "memory", false,
                                megabytes << 20)
                            .Wait();
        EXPECT_EQ(ran.code, 1);
        EXPECT_EQ(ran.err, "bopper simulate: out of memory; the run stops here\n");
    }
}

// The common options go before a command's name or after it, on every command: the data folder
// they name is the one used, and nothing is refused.
TEST_F(CommandLineTest, EveryCommandTakesTheCommonOptionsBeforeOrAfterItsName) {
    const std::string taps = Fixture("taps_normal.json").string();
    const struct {
        std::vector<std::string> command;
        const char* says;  // on stdout
    } commands[] = {
        {{"songs"}, "Tutorial: easy normal hard\n"},
        {{"notifications"}, "No reminders scheduled\n"},
        {{"check-chart", taps}, ""},
        {{"simulate", "--chart", taps, "--inputs", Fixture("taps_inputs.txt").string()}, R"("progress":"stored")"},
        {{"play", "--song", "Tutorial"}, "result: "},
    };
    int run = 0;
    for (const auto& c : commands) {
        for (const bool before : {true, false}) {
            SCOPED_TRACE(c.command.front() + (before ? ": options before" : ": options after"));
            const fs::path data = folder.Path() / ("data" + std::to_string(run++));
            const std::vector<std::string> common = {"--data-dir", data.string(), "--assets", BOPPER_ASSETS,
                                                     "--set",      "isFirstLaunch=0", "--headless",
                                                     "--width",    "320", "--height", "240"};
            std::vector<std::string> args = before ? common : c.command;
            args.insert(args.end(), before ? c.command.begin() : common.begin(), before ? c.command.end() : common.end());
            const Ran ran = Bopper(args);
            EXPECT_EQ(ran.code, 0) << ran.out << ran.err;
            EXPECT_EQ(ran.err.find("not expected"), std::string::npos) << ran.err;
            EXPECT_NE(ran.out.find(c.says), std::string::npos) << ran.out;
            if (c.command.front() == "simulate") EXPECT_EQ(Settings::Open(data)->GetInt("taps_normal"), 690);
            if (c.command.front() == "play") EXPECT_TRUE(fs::exists(data / "bopper.log"));
        }
    }
}

// The analytics layer's notes on an event's empty fields (four at each song end) say nothing a
// player can act on: they are in the log file as they stand, and the terminal stays clear.
TEST_F(CommandLineTest, TheAnalyticsNotesOnEmptyFieldsAreInTheLogFileNotTheTerminal) {
    const fs::path data = folder.Path() / "data";
    const Ran ran = Bopper({"play", "--headless", "--song", "Tutorial", "--data-dir", data.string()});
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_EQ(ran.err.find("is null"), std::string::npos) << ran.err;
    const std::string log = ReadAll(data / "bopper.log");
    EXPECT_NE(log.find("[warning] Parameter "), std::string::npos) << log;
    EXPECT_NE(log.find(" is null\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace bopper
