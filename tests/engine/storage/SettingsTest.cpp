// Settings: values survive a reopen and a killed process, types stay apart, damaged files
// are moved aside with their contents, and a failing write keeps the value.
#include "engine/storage/Settings.h"

#include "engine/log/Log.h"
#include "engine/storage/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <climits>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace bopper {
namespace {

// Binary mode keeps the bytes as they are, which the comparisons of damaged files need. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are written before the next step opens the file.
void WriteAll(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the database behind the store's back, as another process could.
void RawSql(const std::filesystem::path& database, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper alone; the calling test goes on with the failure
    // recorded.
    ASSERT_EQ(sqlite3_open(database.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    // SQLite allocates the message, so it must be given back through sqlite3_free, which accepts
    // null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Gives the first column of the first row as text, or an empty string when the statement fails or
// finds no row.
std::string RawScalar(const std::filesystem::path& database, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(database.string().c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        // Copied at once, because the text belongs to the statement and is gone after
        // sqlite3_finalize.
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    // The statement goes before the connection: sqlite3_close refuses to close while one is still
    // open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& folder) {
    // Matches names such as settings.db.damaged-, eight digits, a dash, six digits and perhaps a
    // further number. The whole name has to match, so a companion ending in -wal is not counted as
    // a damaged database.
    static const std::regex name(R"(settings\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path());
    }
    // A directory is listed in no particular order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

class SettingsTest : public ::testing::Test {
protected:
    // Each call opens a new store on the same folder. Some tests hold two at once, to act as two
    // runs of the program.
    std::unique_ptr<Settings> Open() { return Settings::Open(folder.Path()); }
    std::filesystem::path Database() const { return folder.Path() / "settings.db"; }

    TemporaryFolder folder{"bopper-settings"};
    LogCapture log;
};

TEST_F(SettingsTest, ValuesOfEachTypeSurviveAReopen) {
    const int ints[] = {0, -1, INT_MAX, INT_MIN};
    const float floats[] = {0.1f, -3.4e38f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    // The explicit length of 10 keeps the part after the NUL; built from the literal alone, the
    // string would stop at "nul".
    const std::string strings[] = {"", "héllo ♪", std::string("nul\0inside", 10), std::string(5000, 'x')};
    {
        auto settings = Open();
        ASSERT_TRUE(settings->IsPersistent());
        EXPECT_EQ(settings->DatabasePath(), Database());
        for (int i = 0; i < 4; ++i) {
            settings->SetInt("int" + std::to_string(i), ints[i]);
            settings->SetFloat("float" + std::to_string(i), floats[i]);
            settings->SetString("string" + std::to_string(i), strings[i]);
        }
    }
    auto settings = Open();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The defaults 7, 7.0f and "default" are in none of the lists, so a lost value cannot pass
        // for a stored one. Floats are compared exactly: they must come back bit for bit, not
        // nearly.
        EXPECT_EQ(settings->GetInt("int" + std::to_string(i), 7), ints[i]);
        EXPECT_EQ(settings->GetFloat("float" + std::to_string(i), 7.0f), floats[i]);
        EXPECT_EQ(settings->GetString("string" + std::to_string(i), "default"), strings[i]);
    }
    EXPECT_EQ(settings->GetInt("never set", 7), 7);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
}

// The command line's --set: read in place of what is stored, as the type asked for, and never
// stored; the run's own write of the key is stored and ends the override.
TEST_F(SettingsTest, AnOverrideForTheRunIsReadButNeverStored) {
    // The store is a temporary, closed at the end of this statement, so the 3 is on file before
    // the overrides are set.
    Open()->SetInt("volume", 3);
    // Overrides are set for the whole process and not on one store, so left in place they would
    // reach the tests that run after this one.
    struct Reset {
        ~Reset() { Settings::OverrideForThisRun({}); }
    } reset;
    Settings::OverrideForThisRun({{"volume", "0.5"}, {"count", "12"}, {"url", "http://127.0.0.1:8080/x"}, {"", "no key"}});
    {
        auto settings = Open();
        EXPECT_EQ(settings->GetFloat("volume", 1.0f), 0.5f);
        // The override hides the stored 3 even where it cannot be read as the type asked for, so
        // the default 7 is the answer.
        EXPECT_EQ(settings->GetInt("volume", 7), 7) << "0.5 does not read as an integer";
        EXPECT_EQ(settings->GetInt("count", 0), 12);
        EXPECT_EQ(settings->GetString("url"), "http://127.0.0.1:8080/x");
        EXPECT_TRUE(settings->HasKey("count"));
        EXPECT_FALSE(settings->HasKey(""));
        // Ends the override for this key alone and stores the 13, which the last part of the test
        // finds in the file.
        settings->SetInt("count", 13);
        EXPECT_EQ(settings->GetInt("count", 0), 13);
    }
    // Lists the keys in the order given. The entry with the empty key is dropped and does not show
    // up.
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Log, "for this run, not stored: volume, count, url"));
    EXPECT_FALSE(log.ContainsSubstring(LogLevel::Log, "127.0.0.1")) << "values are not logged";
    Settings::OverrideForThisRun({});
    auto stored = Open();
    // Reading the override never wrote it back: the value from before the run is unchanged.
    EXPECT_EQ(stored->GetInt("volume", 0), 3);
    EXPECT_EQ(stored->GetInt("count", 0), 13) << "the run's own write";
    EXPECT_FALSE(stored->HasKey("url"));
}

TEST_F(SettingsTest, AKeyHoldsOneTypeAndOtherTypesReadAsTheDefault) {
    {
        auto settings = Open();
        settings->SetInt("volume", 3);
        // Nothing is converted between types: the stored 3 does not read as 3.0f, and the default
        // comes back instead.
        EXPECT_EQ(settings->GetFloat("volume", 0.5f), 0.5f);
        EXPECT_EQ(settings->GetString("volume", "none"), "none");
        EXPECT_TRUE(settings->HasKey("volume"));
        settings->SetString("volume", "loud");  // a set of another type replaces the value
    }
    auto settings = Open();
    EXPECT_EQ(settings->GetInt("volume", -1), -1);
    EXPECT_EQ(settings->GetString("volume"), "loud");
    // Text that looks like a number stays text.
    settings->SetString("digits", "12");
    EXPECT_EQ(settings->GetInt("digits", -1), -1);
}

TEST_F(SettingsTest, AValueSetIsKeptWhenTheProcessIsKilledRightAfter) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    // From here two processes run this code. The child must never return into the test runner, or
    // the remaining tests would run twice.
    if (child == 0) {
        // No Save, no destructor, no exit handlers: the setter alone must have made it durable.
        auto settings = Open();
        settings->SetInt("coins", 1250);
        settings->SetString("player", "Ada");
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Proves that the child died by the kill, after both setters, and not through the _exit(1) or
    // a crash on the way.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto settings = Open();
    EXPECT_EQ(settings->GetInt("coins"), 1250);
    EXPECT_EQ(settings->GetString("player"), "Ada");
    // A kill only proves nothing waited in the process; surviving a power cut rests on the
    // log, which the file itself records.
    EXPECT_EQ(RawScalar(Database(), "PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsTest, KeysAndValuesWithSqlTextAreStoredVerbatim) {
    // Each text serves as key and as value, the empty string among them. They hold quotes, a
    // statement end, LIKE wildcards and a parameter mark, all of which would change a statement
    // put together from text.
    const std::string tricky[] = {
        "it's", "\"double\"", "x'); DROP TABLE settings; --", "100%_*", "?1", "", "line\nbreak",
    };
    {
        auto settings = Open();
        for (const std::string& text : tricky) settings->SetString(text, text + text);
    }
    auto settings = Open();
    // The default "missing" matters most for the empty key: its value is empty too, so an empty
    // default could not tell stored from absent.
    for (const std::string& text : tricky) EXPECT_EQ(settings->GetString(text, "missing"), text + text) << text;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SettingsTest, DeletionsAreStoredToo) {
    {
        auto settings = Open();
        settings->SetInt("a", 1);
        settings->SetInt("b", 2);
        settings->SetInt("c", 3);
        settings->DeleteKey("b");
        // Deleting a key that does not exist is allowed and changes nothing.
        settings->DeleteKey("never there");
        EXPECT_FALSE(settings->HasKey("b"));
    }
    {
        auto settings = Open();
        EXPECT_TRUE(settings->HasKey("a"));
        EXPECT_FALSE(settings->HasKey("b"));
        EXPECT_EQ(settings->GetInt("c"), 3);
        settings->DeleteAll();
        EXPECT_FALSE(settings->HasKey("a"));
        // A write after DeleteAll must survive, so the clearing has to reach the file before it
        // and not at closing time.
        settings->SetInt("after", 4);
    }
    auto settings = Open();
    EXPECT_FALSE(settings->HasKey("a"));
    EXPECT_FALSE(settings->HasKey("c"));
    EXPECT_EQ(settings->GetInt("after"), 4);
}

struct DamageCase {
    const char* name;
    // Leaves a damaged settings.db (and maybe companions) in the folder.
    void (*make)(const std::filesystem::path& database);
};

const DamageCase kDamageCases[] = {
    {"not a database",
     [](const std::filesystem::path& db) { WriteAll(db, "this is not a database at all, just text\n"); }},
    {"garbage pages past a valid header",
     [](const std::filesystem::path& db) {
         // The 20000-byte blob makes the file longer than the 4096 bytes kept below.
         RawSql(db, "CREATE TABLE t (x); INSERT INTO t VALUES (randomblob(20000));");
         std::string bytes = ReadAll(db);
         // The first 4096 bytes stay as they are, so the header still looks like a database and
         // the damage shows only when later pages are read.
         std::fill(bytes.begin() + 4096, bytes.end(), '\xAA');
         WriteAll(db, bytes);
     }},
    {"settings table of another shape",
     [](const std::filesystem::path& db) { RawSql(db, "CREATE TABLE settings (name TEXT); INSERT INTO settings VALUES ('x');"); }},
    {"stale log beside it",
     [](const std::filesystem::path& db) {
         WriteAll(db, "garbage");
         WriteAll(db.string() + "-wal", "an old write-ahead log");
     }},
};

TEST_F(SettingsTest, ADamagedDatabaseIsMovedAsideAndAFreshOneStarted) {
    for (const DamageCase& c : kDamageCases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder caseFolder("bopper-damage");
        const auto database = caseFolder.Path() / "settings.db";
        c.make(database);
        // Taken before the store opens the file, so the comparison is with what was really there.
        const std::string damagedBytes = ReadAll(database);
        const bool hadLog = std::filesystem::exists(database.string() + "-wal");
        const std::string logBytes = hadLog ? ReadAll(database.string() + "-wal") : "";
        log.Clear();
        {
            auto settings = Settings::Open(caseFolder.Path());
            EXPECT_TRUE(settings->IsPersistent());
            settings->SetInt("fresh", 1);
        }
        auto damaged = DamagedFiles(caseFolder.Path());
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(ReadAll(damaged[0]), damagedBytes);
        // A log beside the database must move with it under the matching name. Left behind, it
        // would lie next to the fresh database as if it were its own.
        if (hadLog) {
            EXPECT_EQ(ReadAll(damaged[0].string() + "-wal"), logBytes);
        }
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // The closing quote pins the match to the original path. Without it the damaged file's
        // name, which begins with the same path, would satisfy the check too.
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, database.string() + "'"));
        EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, damaged[0].string()));
        // Opens the replacement a second time: it must be a sound database that keeps its value
        // and is not moved aside again.
        EXPECT_EQ(Settings::Open(caseFolder.Path())->GetInt("fresh"), 1);
    }
}

TEST_F(SettingsTest, EachDamagedFileKeepsItsOwnName) {
    WriteAll(Database(), "first garbage");
    // Opens and closes at once, which is enough to move the bad file away. Both openings may fall
    // in the same second, so the time in the name cannot be all that keeps the two files apart.
    Open();
    WriteAll(Database(), "second garbage");
    Open();
    auto damaged = DamagedFiles(folder.Path());
    ASSERT_EQ(damaged.size(), 2u);
    std::vector<std::string> contents{ReadAll(damaged[0]), ReadAll(damaged[1])};
    // Which content got which name is left open; what counts is that neither file replaced the
    // other.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

TEST_F(SettingsTest, AFailingWriteIsLoggedAndTheValueKeptThenSavedLater) {
    auto settings = Open();
    settings->SetInt("lane", 1);
    // The row has to exist, since a delete trigger fires for each row deleted and would have
    // nothing to refuse otherwise.
    settings->SetInt("gone", 1);
    // A trigger that refuses every write makes the disk say no, like a full one would.
    RawSql(Database(),
           "CREATE TRIGGER refuse_insert BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'disk is full'); END;"
           "CREATE TRIGGER refuse_delete BEFORE DELETE ON settings BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    settings->SetInt("lane", 2);
    settings->DeleteKey("gone");
    settings->SetString("name", "Bo");
    // Two refused sets and one refused delete, with one error for each.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "'lane'"));
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "disk is full"));
    EXPECT_EQ(settings->GetInt("lane"), 2);
    EXPECT_EQ(settings->GetString("name"), "Bo");

    RawSql(Database(), "DROP TRIGGER refuse_insert; DROP TRIGGER refuse_delete;");
    // Writes what is still pending, the deletion included. The error count staying at 3 shows that
    // this time nothing was refused.
    settings->Save();
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("lane"), 2);
    EXPECT_FALSE(reopened->HasKey("gone"));
    EXPECT_EQ(reopened->GetString("name"), "Bo");
}

TEST_F(SettingsTest, AnUnusableFolderGivesAWorkingStoreInMemory) {
    // A plain file stands where the folder should be, so no database can be created below it.
    const auto blocked = folder.Path() / "file-not-folder";
    WriteAll(blocked, "x");
    auto settings = Settings::Open(blocked);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->IsPersistent());
    EXPECT_TRUE(settings->DatabasePath().empty());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "in memory"));
    settings->SetFloat("speed", 1.5f);
    // With no file behind the store, Save has nothing to write to and must leave both the value
    // and the blocking file as they are.
    settings->Save();
    EXPECT_EQ(settings->GetFloat("speed"), 1.5f);
    EXPECT_EQ(ReadAll(blocked), "x");
}

TEST_F(SettingsTest, NaNIsRefusedAndThePreviousValueKept) {
    auto settings = Open();
    settings->SetFloat("offset", 0.25f);
    // SQLite stores a NaN as NULL, so it could not be read back as a float. It is refused with a
    // warning naming the key, and 0.25 stays.
    settings->SetFloat("offset", std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "'offset'"));
    EXPECT_EQ(settings->GetFloat("offset"), 0.25f);
}

TEST_F(SettingsTest, RowsTheStoreCannotHoldAreSkippedWithAWarning) {
    Open()->SetInt("good", 1);
    // 9000000000 is above INT_MAX, which is 2147483647, and a blob is none of the three types the
    // store keeps.
    RawSql(Database(), "INSERT INTO settings VALUES ('huge', 9000000000), ('blob', x'00ff');");
    auto settings = Open();
    EXPECT_EQ(settings->GetInt("good"), 1);
    EXPECT_FALSE(settings->HasKey("huge"));
    EXPECT_FALSE(settings->HasKey("blob"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // Odd rows in a sound database do not make it damaged: the file stays in place with its good
    // rows.
    EXPECT_TRUE(DamagedFiles(folder.Path()).empty());
}

TEST_F(SettingsTest, AnUpdateStartsFromWhatAnotherConnectionStored) {
    // Both opened before either writes: each one's cache still says 0.
    auto first = Open();
    auto second = Open();
    // Traced through: the first store finds nothing and writes 1, the second finds that 1 and
    // writes 2, the first finds 2 although it last wrote 1, and writes 3. Working from its own
    // cache, the second would have written 1.
    auto increment = [](std::optional<int> stored) { return stored.value_or(0) + 1; };
    EXPECT_TRUE(first->UpdateInt("count", increment));
    EXPECT_TRUE(second->UpdateInt("count", increment));
    EXPECT_EQ(second->GetInt("count"), 2);
    EXPECT_TRUE(first->UpdateInt("count", increment));
    EXPECT_EQ(first->GetInt("count"), 3);
    EXPECT_EQ(Open()->GetInt("count"), 3);
    // A value of another type, or none, is given as nothing.
    first->SetString("name", "Bo");
    // Starts with a value, so finding it empty afterwards proves that the function ran and was
    // handed nothing.
    std::optional<int> seen = 7;
    EXPECT_TRUE(first->UpdateInt("name", [&](std::optional<int> stored) {
        seen = stored;
        return 1;
    }));
    EXPECT_FALSE(seen.has_value());
    EXPECT_EQ(Open()->GetInt("name"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SettingsTest, ConcurrentUpdatesOnOneFileLoseNone) {
    // Eight threads, each with its own connection as each run of the game has, increment one
    // count at once; a read and a write apart would lose most of the increments.
    constexpr int kThreads = 8, kEach = 25;
    Open();  // the file exists before the race starts
    std::vector<std::thread> threads;
    // One slot per thread, so the threads can count without a lock. The checks on them wait until
    // all have been joined.
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value, because the loop changes t while the threads are already
        // running.
        threads.emplace_back([&, t] {
            auto settings = Open();
            for (int i = 0; i < kEach; ++i)
                if (!settings->UpdateInt("count", [](std::optional<int> stored) { return stored.value_or(0) + 1; }))
                    ++failures[t];
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
    // 8 threads with 25 increments each make 200; a single lost update would leave less.
    EXPECT_EQ(Open()->GetInt("count"), kThreads * kEach);
}

TEST_F(SettingsTest, AnUpdateTheDiskRefusesIsSaidAndKeptForLater) {
    auto settings = Open();
    // The row must be there already, or the trigger on UPDATE below would have nothing to fire on.
    settings->SetInt("count", 4);
    RawSql(Database(), "CREATE TRIGGER refuse BEFORE UPDATE ON settings BEGIN SELECT RAISE(ABORT, 'disk is full'); END;");
    EXPECT_FALSE(settings->UpdateInt("count", [](std::optional<int> stored) { return stored.value_or(0) + 1; }));
    EXPECT_TRUE(settings->HasUnsavedChanges());
    // The session goes on with 4 + 1 = 5 while the file still holds 4, and HasUnsavedChanges
    // reports the difference.
    EXPECT_EQ(settings->GetInt("count"), 5);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "disk is full"));
    EXPECT_EQ(RawScalar(Database(), "SELECT value FROM settings WHERE key = 'count'"), "4");

    // Once the disk takes writes, the next update goes on from the session's value.
    RawSql(Database(), "DROP TRIGGER refuse;");
    // With a change of its own pending, the store counts on from its 5 and not from the 4 on file,
    // so the result is 6. The successful write also settles what was unsaved.
    EXPECT_TRUE(settings->UpdateInt("count", [](std::optional<int> stored) { return stored.value_or(0) + 1; }));
    EXPECT_FALSE(settings->HasUnsavedChanges());
    EXPECT_EQ(Open()->GetInt("count"), 6);
}

}  // namespace
}  // namespace bopper
