// The command registry: registration, typed execution and the failures a caller never sees.
#include "corelib/ApiSystem.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace com::vellum {
namespace {

using bopper::LogCapture;
using bopper::LogLevel;

// Commands are never removed, so each test registers under ids of its own run (the tests may be
// repeated in one process).
std::string Fresh(const std::string& name) {
    // One counter serves all names, so two calls with the same name still give different ids, such
    // as "test.join.1" and "test.join.2".
    static int run = 0;
    return "test." + name + "." + std::to_string(++run);
}

struct ApiSystemTest : ::testing::Test {
    LogCapture log;
    // isLog is static and outlives the fixture; a test that turns it off would otherwise silence
    // the warnings that later tests expect.
    void TearDown() override { ApiSystem::isLog = true; }
};

TEST_F(ApiSystemTest, ACommandRunsByIdWithItsArgumentsInOrder) {
    const std::string joinId = Fresh("join");
    ApiSystem::AddCommand(joinId, [](const ApiSystem::Args& args) -> std::any {
        std::string out;
        // any_cast needs the exact stored type, which is why the calls below wrap their literals
        // in std::string: a bare "a" would be stored as const char* and throw.
        for (const auto& a : args) out += std::any_cast<std::string>(a) + ";";
        return out;
    });
    // Without arguments the loop adds nothing. The result is a present but empty string, which
    // differs from no result.
    EXPECT_EQ(ApiSystem::Execute<std::string>(joinId), std::optional<std::string>(""));
    EXPECT_EQ(ApiSystem::Execute<std::string>(joinId, std::string("a"), std::string("b"), std::string("c"), std::string("d")),
              "a;b;c;d;");
    // The untyped form takes the argument list as one value and hands back the std::any for the
    // caller to cast.
    const std::any raw = ApiSystem::Execute(joinId, {std::string("x")});
    EXPECT_EQ(std::any_cast<std::string>(raw), "x;");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ApiSystemTest, AnIdRegisteredTwiceKeepsItsFirstCommand) {
    const std::string twiceId = Fresh("twice");
    ApiSystem::AddCommand(twiceId, [](const ApiSystem::Args&) -> std::any { return 1; });
    ApiSystem::AddCommand(twiceId, [](const ApiSystem::Args&) -> std::any { return 2; });
    // The second registration is refused with a warning, so the result is 1 and not 2.
    EXPECT_EQ(ApiSystem::Execute<int>(twiceId), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "CommandId " + twiceId + " registered before!"));
}

TEST_F(ApiSystemTest, AMissingCommandIsRefused) {
    const std::string nullId = Fresh("null");
    ApiSystem::AddCommand(nullId, nullptr);
    // The id stays free: a null command leaves no entry behind, just the warning.
    EXPECT_FALSE(ApiSystem::HasCommand(nullId));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not register a null cmd, commandId = " + nullId));
}

TEST_F(ApiSystemTest, AnUnknownIdGivesNoneAndWarnsOnlyWhileLogging) {
    const std::string nobodyId = Fresh("nobody");
    EXPECT_FALSE(ApiSystem::Execute(nobodyId, ApiSystem::NO_PARAMS).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Command " + nobodyId + " can not be found!"));
    // Drops the warning of the first call, so that the count below covers just the call made with
    // logging off.
    log.Clear();
    ApiSystem::isLog = false;
    EXPECT_FALSE(ApiSystem::Execute<int>(nobodyId).has_value());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ApiSystemTest, AFailureInsideACommandIsCaught) {
    const std::string throwsId = Fresh("throws");
    const std::string wantsIntId = Fresh("wantsInt");
    ApiSystem::AddCommand(throwsId, [](const ApiSystem::Args&) -> std::any { throw std::runtime_error("no luck"); });
    EXPECT_FALSE(ApiSystem::Execute<int>(throwsId).has_value());
    // The exception's own text ends the warning, after the command id.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Exception when executing command " + throwsId + " \n no luck"));
    // A command that reads an argument of the wrong type fails the same way.
    ApiSystem::AddCommand(wantsIntId, [](const ApiSystem::Args& args) -> std::any { return std::any_cast<int>(args.at(0)) + 1; });
    EXPECT_EQ(ApiSystem::Execute<int>(wantsIntId, 41), 42);
    EXPECT_FALSE(ApiSystem::Execute<int>(wantsIntId, std::string("41")).has_value());
    // args.at(0) on an empty list throws std::out_of_range, where args[0] would be undefined
    // behaviour.
    EXPECT_FALSE(ApiSystem::Execute<int>(wantsIntId).has_value());
    // One warning each for the thrown runtime_error, the string read as int and the absent
    // argument; the run that gave 42 adds none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(ApiSystemTest, NoResultOrAResultOfAnotherTypeGivesNone) {
    const std::string nothingId = Fresh("nothing");
    const std::string textId = Fresh("text");
    ApiSystem::AddCommand(nothingId, [](const ApiSystem::Args&) -> std::any { return {}; });
    ApiSystem::AddCommand(textId, [](const ApiSystem::Args&) -> std::any { return std::string("seven"); });
    EXPECT_FALSE(ApiSystem::Execute<int>(nothingId).has_value());
    // Checked before the text command runs, because that one does warn: an empty result is a
    // normal outcome, a result of the wrong type is not.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(ApiSystem::Execute<int>(textId).has_value());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Command " + textId + " returned "));
}

}  // namespace
}  // namespace com::vellum
