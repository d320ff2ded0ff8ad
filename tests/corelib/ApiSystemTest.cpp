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

struct ApiSystemTest : ::testing::Test {
    LogCapture log;
    void TearDown() override { ApiSystem::isLog = true; }
};

TEST_F(ApiSystemTest, ACommandRunsByIdWithItsArgumentsInOrder) {
    ApiSystem::AddCommand("test.join", [](const ApiSystem::Args& args) -> std::any {
        std::string out;
        for (const auto& a : args) out += std::any_cast<std::string>(a) + ";";
        return out;
    });
    EXPECT_EQ(ApiSystem::Execute<std::string>("test.join"), std::optional<std::string>(""));
    EXPECT_EQ(ApiSystem::Execute<std::string>("test.join", std::string("a"), std::string("b"), std::string("c"), std::string("d")),
              "a;b;c;d;");
    const std::any raw = ApiSystem::Execute("test.join", {std::string("x")});
    EXPECT_EQ(std::any_cast<std::string>(raw), "x;");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ApiSystemTest, AnIdRegisteredTwiceKeepsItsFirstCommand) {
    ApiSystem::AddCommand("test.twice", [](const ApiSystem::Args&) -> std::any { return 1; });
    ApiSystem::AddCommand("test.twice", [](const ApiSystem::Args&) -> std::any { return 2; });
    EXPECT_EQ(ApiSystem::Execute<int>("test.twice"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "CommandId test.twice registered before!"));
}

TEST_F(ApiSystemTest, AMissingCommandIsRefused) {
    ApiSystem::AddCommand("test.null", nullptr);
    EXPECT_FALSE(ApiSystem::HasCommand("test.null"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can not register a null cmd, commandId = test.null"));
}

TEST_F(ApiSystemTest, AnUnknownIdGivesNoneAndWarnsOnlyWhileLogging) {
    EXPECT_FALSE(ApiSystem::Execute("test.nobody", ApiSystem::NO_PARAMS).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Command test.nobody can not be found!"));
    log.Clear();
    ApiSystem::isLog = false;
    EXPECT_FALSE(ApiSystem::Execute<int>("test.nobody").has_value());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ApiSystemTest, AFailureInsideACommandIsCaught) {
    ApiSystem::AddCommand("test.throws", [](const ApiSystem::Args&) -> std::any { throw std::runtime_error("no luck"); });
    EXPECT_FALSE(ApiSystem::Execute<int>("test.throws").has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Exception when executing command test.throws \n no luck"));
    // A command that reads an argument of the wrong type fails the same way.
    ApiSystem::AddCommand("test.wantsInt", [](const ApiSystem::Args& args) -> std::any { return std::any_cast<int>(args.at(0)) + 1; });
    EXPECT_EQ(ApiSystem::Execute<int>("test.wantsInt", 41), 42);
    EXPECT_FALSE(ApiSystem::Execute<int>("test.wantsInt", std::string("41")).has_value());
    EXPECT_FALSE(ApiSystem::Execute<int>("test.wantsInt").has_value());
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(ApiSystemTest, NoResultOrAResultOfAnotherTypeGivesNone) {
    ApiSystem::AddCommand("test.nothing", [](const ApiSystem::Args&) -> std::any { return {}; });
    ApiSystem::AddCommand("test.text", [](const ApiSystem::Args&) -> std::any { return std::string("seven"); });
    EXPECT_FALSE(ApiSystem::Execute<int>("test.nothing").has_value());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(ApiSystem::Execute<int>("test.text").has_value());
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "Command test.text returned "));
}

}  // namespace
}  // namespace com::vellum
