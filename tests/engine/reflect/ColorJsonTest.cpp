// Colours in JSON documents: three or four components from 0 to 1, written back exactly, and
// every other shape refused with a message naming the value.
#include "engine/reflect/ClassInfo.h"

#include <gtest/gtest.h>

namespace bopper {
namespace {

// Reads and writes a colour through a struct with one reflected field, which is why the error
// paths start at 'tint'. Good documents are compared as Color values or as dumped text, and bad
// ones must throw a JsonError whose message contains the expected fragment.
struct Tinted {
    Color tint = Color::White();
    static const reflect::ClassInfo<Tinted>& Reflection() {
        static const reflect::ClassInfo<Tinted> info{reflect::Field("tint", &Tinted::tint)};
        return info;
    }
};

TEST(ColorJson, ThreeOrFourComponentsAreReadAndAllFourWrittenBack) {
    const Tinted rgb = reflect::FromJson<Tinted>(nlohmann::json::parse(R"({"tint":[0.25, 0.5, 1]})"));
    // The fourth component was left out of the document and becomes 1, fully opaque.
    EXPECT_EQ(rgb.tint, (Color{0.25f, 0.5f, 1.0f, 1.0f}));
    const Tinted rgba = reflect::FromJson<Tinted>(nlohmann::json::parse(R"({"tint":[0, 0, 0, 0.125]})"));
    EXPECT_EQ(rgba.tint, (Color{0.0f, 0.0f, 0.0f, 0.125f}));
    EXPECT_EQ(reflect::FromJson<Tinted>(reflect::ToJson(rgb)).tint, rgb.tint);
    // The whole numbers come back as 0.0 because components are held as floats, and 0.125 is a
    // power of two, so its text is exact.
    EXPECT_EQ(reflect::ToJson(rgba).dump(), R"({"tint":[0.0,0.0,0.0,0.125]})");
}

TEST(ColorJson, OtherShapesAreRefusedWithThePathOfTheValue) {
    struct Case {
        const char* document;
        const char* message;
    };
    const Case cases[] = {
        {R"({"tint":[1, 1]})", "Error converting value [1,1] to type 'colour [r, g, b] or [r, g, b, a]'. Path 'tint'"},
        {R"({"tint":[1, 1, 1, 1, 1]})", "to type 'colour"},
        {R"({"tint":"#ffffff"})", "Error converting value \"#ffffff\""},
        {R"({"tint":[1, "red", 1]})", "Error converting value \"red\" to type 'float'. Path 'tint[1]'"},
        {R"({"tint":[1, 1, 1.5]})", "The colour component 1.5 is outside 0 to 1. Path 'tint[2]'"},
        {R"({"tint":[-0.1, 1, 1]})", "The colour component -0.1 is outside 0 to 1. Path 'tint[0]'"},
    };
    for (const Case& c : cases) {
        try {
            reflect::FromJson<Tinted>(nlohmann::json::parse(c.document));
            // Reached when nothing was thrown. It records the failure without leaving the loop, so
            // the remaining shapes are still tried.
            ADD_FAILURE() << c.document << " was read";
        } catch (const reflect::JsonError& e) {
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << c.document << ": " << e.Message();
        }
    }
}

}  // namespace
}  // namespace bopper
