// DataFolders: which folder wins, and what happens when one cannot be made.
#include "engine/storage/DataFolders.h"

#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace bopper {
namespace {

// Sets or clears environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    // Only remembers the current values; the test then changes them with Set. The value is copied
    // into a string because a later setenv may invalidate the pointer getenv returned.
    ScopedEnvironment(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            _saved.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
        }
    }
    ~ScopedEnvironment() {
        // A variable that was unset is removed again, not set to an empty string. As a destructor
        // this also runs when a failed assertion leaves the test early.
        for (const auto& [name, value] : _saved) Set(name, value ? value->c_str() : nullptr);
    }
    // A null value removes the variable. The 1 tells setenv to replace a value that is already
    // there.
    static void Set(const char* name, const char* value) {
        if (value != nullptr) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }

private:
    // Names are kept as bare pointers, so they must outlive the object; the tests pass literals.
    std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

// A null pointer stands for a variable that is not set, and "" for one that is set but empty. The
// resolver has to treat the two alike.
struct PersistentCase {
    const char* name;
    const char* overrideFolder;
    const char* bopperDataDir;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

TEST(DataFolders, PersistentFolderPrecedence) {
    ScopedEnvironment environment{"BOPPER_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    const PersistentCase cases[] = {
        {"override wins", "/o/data", "/env/data", "/xdg", "/home/p", "/o/data"},
        {"environment next", "", "/env/data", "/xdg", "/home/p", "/env/data"},
        {"then XDG", "", nullptr, "/xdg", "/home/p", "/xdg/bopper"},
        {"then HOME", "", nullptr, nullptr, "/home/p", "/home/p/.local/share/bopper"},
        {"empty variables count as unset", "", "", "", "/home/p", "/home/p/.local/share/bopper"},
        {"a relative XDG value is ignored", "", nullptr, "rel/xdg", "/home/p", "/home/p/.local/share/bopper"},
    };
    for (const PersistentCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets or clears all three variables, so nothing carries over from the case
        // before.
        ScopedEnvironment::Set("BOPPER_DATA_DIR", c.bopperDataDir);
        ScopedEnvironment::Set("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnvironment::Set("HOME", c.home);
        EXPECT_EQ(DataFolders::ResolvePersistent(c.overrideFolder), std::filesystem::path(c.expected));
    }
}

TEST(DataFolders, RelativeOverrideIsAnchoredToTheWorkingDirectory) {
    EXPECT_EQ(DataFolders::ResolvePersistent("saves"), std::filesystem::current_path() / "saves");
}

TEST(DataFolders, TemporaryFolderPrecedence) {
    ScopedEnvironment environment{"XDG_CACHE_HOME", "HOME"};
    ScopedEnvironment::Set("XDG_CACHE_HOME", "/cache");
    ScopedEnvironment::Set("HOME", "/home/p");
    // The steps below take away one source at a time: the cache variable, then the home folder,
    // and at last the system's temporary folder is left.
    EXPECT_EQ(DataFolders::ResolveTemporary(), std::filesystem::path("/cache/bopper"));
    ScopedEnvironment::Set("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(DataFolders::ResolveTemporary(), std::filesystem::path("/home/p/.cache/bopper"));
    ScopedEnvironment::Set("HOME", nullptr);
    EXPECT_EQ(DataFolders::ResolveTemporary(), std::filesystem::temp_directory_path() / "bopper");
}

TEST(DataFolders, MissingFolderAndItsParentsAreCreated) {
    TemporaryFolder root;
    // Neither a nor b exists yet, so three levels have to be made in one call.
    const auto wanted = root.Path() / "a" / "b" / "data";
    DataFolder folder = DataFolders::Persistent(wanted);
    EXPECT_TRUE(folder.ready);
    EXPECT_EQ(folder.path, wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    // An existing folder is fine too.
    EXPECT_TRUE(DataFolders::Ensure(wanted));
}

TEST(DataFolders, AFileInTheWayIsAnError) {
    TemporaryFolder root;
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // checks.
    std::ofstream(root.Path() / "taken") << "not a folder";
    LogCapture log;
    // Two ways to be blocked: the wanted path is itself a file, or one of its parents is.
    for (const auto& wanted : {root.Path() / "taken", root.Path() / "taken" / "below"}) {
        SCOPED_TRACE(wanted.string());
        log.Clear();
        EXPECT_FALSE(DataFolders::Persistent(wanted).ready);
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, wanted.string()));
    }
}

}  // namespace
}  // namespace bopper
