// The JSON helpers: no exception escapes, one line per failure, deterministic dumps.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/Json.h"

using namespace engine;

namespace {

// Text is parsed and dumped through the helpers while the log is captured, so a failure shows as
// an empty result plus exactly one line, and a success logs nothing.
TEST(JsonTest, ParsesValidText) {
    Log::Capture capture;
    auto value = ParseJson(R"({"b": [1, 2.5, "x"], "a": {"ü": null}})");
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["b"][1].get<double>(), 2.5);
    EXPECT_TRUE((*value)["a"]["ü"].is_null());
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(JsonTest, InvalidTextGivesNothingAndOneLine) {
    const char* cases[] = {"", "{", "{\"a\": }", "[1, 2", "nul", "{\"a\": 1} trailing", "\"\xff\""};
    for (const char* text : cases) {
        // A new capture for each text, so the count of one line is per case.
        Log::Capture capture;
        EXPECT_FALSE(ParseJson(text, "settings.json")) << text;
        auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u) << text;
        EXPECT_EQ(lines[0].rfind("Cannot parse settings.json: ", 0), 0u) << lines[0];
    }
}

TEST(JsonTest, DumpKeepsInsertionOrderAndSurvivesInvalidUtf8) {
    // A list of pairs that each start with a string becomes an object; the inner list starts with
    // true and so becomes an array.
    Json value = {{"zeta", 1}, {"alpha", {true, "\xc3\xa9"}}};
    EXPECT_EQ(DumpJson(value), R"({"zeta":1,"alpha":[true,"é"]})");
    EXPECT_EQ(DumpJson(value, 2), "{\n  \"zeta\": 1,\n  \"alpha\": [\n    true,\n    \"é\"\n  ]\n}");
    EXPECT_EQ(DumpJson(Json("a\xff")), "\"a\xef\xbf\xbd\"");  // U+FFFD instead of an exception
}

}  // namespace
