// ErrorResponseData: error bodies read into the record; anything else refused with a short reason.
#include "sdk/ErrorResponseData.h"

#include <gtest/gtest.h>

namespace Corvane::QuorumSDK::Core {

// The engine's types, unqualified in these tests.
using namespace bopper;
namespace {

TEST(ErrorResponseDataTest, AnErrorBodyIsReadAndAnythingElseRefused) {
    std::string why;
    auto full = ErrorResponseData::Parse(R"({"error":"E","message":"M","statusCode":"401","extra":[1]})", why);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->error, "E");
    EXPECT_EQ(full->message, "M");
    EXPECT_EQ(full->statusCode, "401");
    auto numeric = ErrorResponseData::Parse(R"({"statusCode":500})", why);
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->statusCode, "500");
    EXPECT_EQ(numeric->message, "");

    const std::string bad[] = {"", "<html>", "[]", "\"text\"", R"({"message":5})", R"({"message":"a")", std::string(300, '[')};
    for (const std::string& text : bad) {
        why.clear();
        EXPECT_FALSE(ErrorResponseData::Parse(text, why)) << text;
        EXPECT_FALSE(why.empty());
        EXPECT_LT(why.size(), 400u);
    }
}

}  // namespace
}  // namespace Corvane::QuorumSDK::Core
