// The preference store: typed reads, deletion, saving, corrupt files and crash-safe replacement.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

/// Each test gets an empty persistent data folder and a store reloaded from it.
class PrefsTest : public ::testing::Test {
protected:
    // Points the preference store at a folder named after the running test, changes values through
    // Prefs and then looks at both the store and the file on disk. Path and store are shared by
    // the whole process, so TearDown puts the old path back and reloads. The usual pattern is set,
    // Save, Reload, read: Reload drops what is in memory, so a value read afterwards must come
    // from the file. Log captures check how many lines loading and saving write.
    void SetUp() override {
        previous = Paths::PersistentData();
        folder = Paths::Join(previous, std::string("prefs-") +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run left behind, so no old prefs.json is loaded.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Paths::SetPersistentData(folder);
        // Reload logs a line when there is no file, as is the case here; the capture collects it.
        Log::Capture quiet;
        // Must follow the path change, since it reads from the folder set at that moment.
        Prefs::Reload();
    }
    void TearDown() override {
        // Restored before the reload, so the store does not carry this test's values into the next
        // one.
        Paths::SetPersistentData(previous);
        Log::Capture quiet;
        Prefs::Reload();
    }
    std::string File() const { return folder + "/prefs.json"; }
    // On failure ASSERT_TRUE returns only from this helper; the calling test goes on.
    void WriteRaw(const std::string& text) const { ASSERT_TRUE(WriteFileAtomic(File(), text)); }

    std::string previous;
    std::string folder;
};

TEST_F(PrefsTest, MissingKeysReadTheDefault) {
    EXPECT_EQ(Prefs::GetInt("none"), 0);
    EXPECT_EQ(Prefs::GetInt("none", 7), 7);
    EXPECT_EQ(Prefs::GetFloat("none"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("none"), "");
    EXPECT_EQ(Prefs::GetString("none", "def"), "def");
    EXPECT_FALSE(Prefs::HasKey("none"));
    // Reading with a default does not store that default.
    EXPECT_FALSE(Prefs::IsDirty());
}

TEST_F(PrefsTest, ReadsAreTyped) {
    Prefs::SetInt("i", 42);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "12");  // a string that looks like a number is still a string
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults are 9, 9.5 and "def": a type mismatch reads the default, an int reads as a float.
    const Case cases[] = {
        {"i", 42, 42.0f, "def"},
        {"f", 9, 2.5f, "def"},
        {"s", 9, 9.5f, "12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Prefs::GetInt(c.key, 9), c.asInt) << c.key;
        EXPECT_EQ(Prefs::GetFloat(c.key, 9.5f), c.asFloat) << c.key;
        EXPECT_EQ(Prefs::GetString(c.key, "def"), c.asString) << c.key;
        EXPECT_TRUE(Prefs::HasKey(c.key));
    }
    // Without a default a mismatch gives zero, as a missing key does; the text "12" is not
    // converted.
    EXPECT_EQ(Prefs::GetInt("s"), 0);

    Prefs::SetString("i", "now text");  // a set replaces the value whatever its type
    EXPECT_EQ(Prefs::GetInt("i"), 0);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, DeleteAndDirtyFlag) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    EXPECT_TRUE(Prefs::IsDirty());
    Prefs::Save();
    EXPECT_FALSE(Prefs::IsDirty());

    // Deleting an absent key changes nothing, so no save falls due.
    Prefs::DeleteKey("missing");
    EXPECT_FALSE(Prefs::IsDirty());
    Prefs::DeleteKey("a");
    EXPECT_TRUE(Prefs::IsDirty());
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", -1), -1);
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
    Prefs::Save();
    Prefs::Reload();
    // From here the file decides: b was saved earlier and would come back if the deletion had not
    // been written out.
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, SaveAndReloadRoundTrip) {
    const std::string longKey(5000, 'k');
    const std::string longValue(100000, 'v');
    // 3.4028235e38f is the largest float, and 16777217 is 2^24 + 1, which a float holds as
    // 16777216. The reads below demand exact equality, so the saved text must carry enough digits
    // to restore each value.
    const float floats[] = {0.1f, -1e-30f, 3.4028235e38f, 16777217.0f};
    Prefs::SetInt("min", INT_MIN);
    Prefs::SetInt("max", INT_MAX);
    for (int k = 0; k < 4; ++k) Prefs::SetFloat("float" + std::to_string(k), floats[k]);
    Prefs::SetString("Größe ключ 🙂", "värde \"quoted\"\n\ttabbed");
    Prefs::SetString(longKey, longValue);
    // An empty string is a key like any other, not a missing one.
    Prefs::SetString("", "empty key");
    Prefs::Save();

    Prefs::SetInt("unsaved", 1);  // dropped by the reload
    Log::Capture capture;
    Prefs::Reload();
    // Loading a valid file logs nothing, unlike the missing and corrupt files tested below.
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(Prefs::IsDirty());
    EXPECT_FALSE(Prefs::HasKey("unsaved"));
    EXPECT_EQ(Prefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(Prefs::GetInt("max"), INT_MAX);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Prefs::GetFloat("float" + std::to_string(k)), floats[k]) << k;
    EXPECT_EQ(Prefs::GetString("Größe ключ 🙂"), "värde \"quoted\"\n\ttabbed");
    EXPECT_EQ(Prefs::GetString(longKey), longValue);
    EXPECT_EQ(Prefs::GetString(""), "empty key");

    auto saved = nlohmann::json::parse(*ReadTextFile(File()));  // a plain JSON object, readable by tools
    EXPECT_TRUE(saved.is_object());
    EXPECT_EQ(saved["max"], INT_MAX);
}

TEST_F(PrefsTest, InvalidUtf8IsSavedReplacedInsteadOfThrowing) {
    Prefs::SetString("key\xff", "value\xfe");
    Prefs::Save();
    EXPECT_FALSE(Prefs::IsDirty());
    Prefs::Reload();
    // Each invalid byte was saved as U+FFFD, the bytes EF BF BD. The key changes as well, so after
    // a reload the value is found under the new spelling.
    EXPECT_EQ(Prefs::GetString("key\xef\xbf\xbd"), "value\xef\xbf\xbd");
}

TEST_F(PrefsTest, HandEditedNumbersOutsideIntReadTheDefault) {
    WriteRaw(R"({"neg": -3, "huge": 5000000000, "frac": 2.75, "arr": [1], "flag": true, "none": null})");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("neg"), -3);
    // 5000000000 is above INT_MAX, 2147483647, so the int read falls back while the float read
    // works.
    EXPECT_EQ(Prefs::GetInt("huge", 5), 5);
    EXPECT_EQ(Prefs::GetFloat("huge"), 5e9f);
    EXPECT_EQ(Prefs::GetInt("frac", 5), 5);  // an int read never rounds a float
    for (const char* key : {"arr", "flag", "none"}) {
        // HasKey ignores the type, so a true result does not promise that a typed read finds a
        // value.
        EXPECT_TRUE(Prefs::HasKey(key));
        EXPECT_EQ(Prefs::GetInt(key, 5), 5) << key;
        EXPECT_EQ(Prefs::GetFloat(key, 5), 5) << key;
        EXPECT_EQ(Prefs::GetString(key, "d"), "d") << key;
    }
}

TEST_F(PrefsTest, MissingFileReadsEmptyWithOneLine) {
    Log::Capture capture;
    Prefs::Reload();
    auto entries = capture.Entries();
    // SetUp's own reload logged before this capture existed, so just one line is counted. It is
    // information, not an error, and names the path.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Info);
    EXPECT_NE(entries[0].text.find(File()), std::string::npos);
    Prefs::Save();  // nothing changed: no file appears
    EXPECT_FALSE(FileExists(File()));
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndReadsEmpty) {
    // Besides broken syntax, this holds valid JSON of the wrong kind: an array and a string are
    // refused because the root must be an object.
    const char* contents[] = {"", "{not json", R"({"a": 1)", "[1, 2]", "\"text\"", "\xff\xfe"};
    for (const char* text : contents) {
        // Clears the copy kept by the previous round, so the check below sees this round's text.
        fs::remove(File() + ".bad");
        WriteRaw(text);
        Log::Capture capture;
        Prefs::Reload();
        auto entries = capture.Entries();
        ASSERT_EQ(entries.size(), 1u) << text;
        EXPECT_EQ(entries[0].level, LogLevel::Error);
        EXPECT_NE(entries[0].text.find("prefs.json.bad"), std::string::npos) << entries[0].text;
        EXPECT_FALSE(Prefs::HasKey("a"));
        // The bad file is moved, not copied, so another reload would find no file instead of
        // failing on it again.
        EXPECT_FALSE(FileExists(File()));
        EXPECT_EQ(ReadTextFile(File() + ".bad"), text);

        Prefs::SetInt("a", 3);
        Prefs::Save();
        EXPECT_EQ(ReadTextFile(File() + ".bad"), text);  // the next save does not touch the kept copy
        Prefs::Reload();
        EXPECT_EQ(Prefs::GetInt("a"), 3);
    }
}

TEST_F(PrefsTest, SaveReplacesTheFileAndNeverRewritesItInPlace) {
    Prefs::SetInt("v", 1);
    Prefs::Save();
    const std::string first = *ReadTextFile(File());

    // A hard link keeps the old file's content visible: an in-place rewrite would change it, a replacement
    // by rename does not.
    fs::create_hard_link(File(), folder + "/snapshot");
    // What an interrupted save leaves behind: a partial temporary file beside the intact target.
    ASSERT_TRUE(WriteFileAtomic(File() + ".tmp-99999-0", std::string_view("{\"v\": 2")));
    // Spans both reloads: neither the leftover temporary file nor the replaced one may cause a log
    // line.
    Log::Capture capture;
    Prefs::Reload();
    // The partial file holds 2, so reading 1 shows that it was not picked up.
    EXPECT_EQ(Prefs::GetInt("v"), 1);

    Prefs::SetInt("v", 2);
    Prefs::Save();
    EXPECT_EQ(ReadTextFile(folder + "/snapshot"), first);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("v"), 2);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(PrefsTest, FailedSaveStaysDirtyAndLogsOnce) {
    Prefs::SetInt("v", 1);
    // This makes a non-empty directory with the name of the preference file, and a file cannot be
    // renamed over that.
    fs::create_directories(File() + "/blocker");  // the target cannot be replaced
    Log::Capture capture;
    Prefs::Save();
    Prefs::Save();
    Prefs::Save();
    // The flag survives the failure, so the change is not forgotten and a later Save tries again.
    EXPECT_TRUE(Prefs::IsDirty());
    // Three failed attempts give one line, so repeated saving does not flood the log.
    EXPECT_EQ(capture.Lines().size(), 1u);

    // Removing the obstacle is enough: the value is still in memory, so the next Save needs no new
    // SetInt.
    fs::remove_all(File());
    Prefs::Save();
    EXPECT_FALSE(Prefs::IsDirty());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("v"), 1);
}

}  // namespace
