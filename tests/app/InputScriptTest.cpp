// The scripted player reads every command and refuses malformed lines instead of guessing.
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "engine/core/Log.h"

namespace {

TEST(InputScriptTest, ReadsEveryCommandAndIgnoresCommentsAndBlankLines) {
    const char* text =
        "# a comment\n"
        "\n"
        "wait-scene Menu\n"
        "wait 0.25   # seconds\n"
        "tap Play Button\n"
        "press 1 Move Area\n"
        "press-at 2 0.25 0.5\n"
        "move 1 0 120\n"
        "release 1\n"
        "report\n"
        "voxels\n"
        "voxels Building 1\n"
        "screenshot /tmp/x.png\n"
        "quit\n";
    std::optional<app::InputScript> script = app::InputScript::Parse(text);
    ASSERT_TRUE(script.has_value());
    // Parsing runs nothing: the commands are still waiting, so the script is not done.
    EXPECT_FALSE(script->Done());
}

TEST(InputScriptTest, RefusesMalformedLines) {
    // Most entries lack an argument, such as "press 0" without a button name; others carry a
    // negative or non-numeric value, or a touch number out of range (-1 and 10).
    const char* bad[] = {
        "jump 3",          "wait",         "wait -1",          "wait soon", "tap",     "press 0",
        "press x Button",  "press 10 Pad", "press-at 0 0.5",   "move 0 1",  "release", "wait-scene",
        "screenshot",      "press -1 Pad",
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        // A new capture for each entry, so an earlier entry's message cannot satisfy the check.
        engine::Log::Capture log;
        EXPECT_FALSE(app::InputScript::Parse(std::string("wait 0\n") + line + "\n").has_value());
        EXPECT_TRUE(log.ContainsPart("line 2"));
    }
}

TEST(InputScriptTest, AnEmptyScriptIsDoneAtOnce) {
    // Text without commands is still a valid script, unlike a malformed line, which yields no
    // script.
    std::optional<app::InputScript> script = app::InputScript::Parse("# nothing\n");
    ASSERT_TRUE(script.has_value());
    EXPECT_TRUE(script->Done());
    EXPECT_FALSE(script->Failed());
}

}  // namespace
