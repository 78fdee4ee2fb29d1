// Whole-file reads and crash-safe writes.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/io/FileIO.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FileIOTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = Paths::Join(Paths::PersistentData(), ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    /// Names in the folder, sorted.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string In(std::string_view name) const { return Paths::Join(folder, name); }

    std::string folder;
};

TEST_F(FileIOTest, BinaryAndTextRoundTrip) {
    std::vector<uint8_t> bytes;
    for (int i = 0; i < 70000; ++i) bytes.push_back(uint8_t(i * 31));  // longer than one read, with zeros
    ASSERT_TRUE(WriteFileAtomic(In("data.bin"), bytes));
    EXPECT_EQ(ReadBinaryFile(In("data.bin")), bytes);

    const std::string text = std::string("line one\nnul \0 inside\n", 22);
    ASSERT_TRUE(WriteFileAtomic(In("note.txt"), text));
    EXPECT_EQ(ReadTextFile(In("note.txt")), text);

    ASSERT_TRUE(WriteFileAtomic(In("empty"), std::string_view()));
    EXPECT_EQ(ReadTextFile(In("empty")), std::string());
    EXPECT_EQ(Listing(), (std::vector<std::string>{"data.bin", "empty", "note.txt"}));  // no temporary left
}

TEST_F(FileIOTest, MissingAndNonRegularPathsReadAsNothingSilently) {
    Log::Capture capture;
    EXPECT_FALSE(ReadTextFile(In("missing")));
    EXPECT_FALSE(ReadBinaryFile(In("missing")));
    EXPECT_FALSE(ReadBinaryFile(folder));  // a folder is not a file
    EXPECT_FALSE(FileExists(In("missing")));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(FileIOTest, WriteReplacesTheWholeFile) {
    ASSERT_TRUE(WriteFileAtomic(In("f"), std::string(5000, 'a')));
    ASSERT_TRUE(WriteFileAtomic(In("f"), std::string_view("short")));
    EXPECT_EQ(ReadTextFile(In("f")), "short");
}

TEST_F(FileIOTest, FailedWriteLeavesTargetAndNoTemporary) {
    // A target that cannot be replaced (a non-empty folder): the rename fails after the data was written.
    fs::create_directories(In("target/inside"));
    {
        Log::Capture capture;
        EXPECT_FALSE(WriteFileAtomic(In("target"), std::string_view("new")));
        auto lines = capture.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("replacing the target failed"), std::string::npos) << lines[0];
    }
    EXPECT_TRUE(fs::is_directory(In("target/inside")));
    EXPECT_EQ(Listing(), std::vector<std::string>{"target"});

    // A missing folder fails at the first step; with an error string nothing is logged.
    Log::Capture capture;
    std::string error;
    EXPECT_FALSE(WriteFileAtomic(In("no/such/folder/f"), std::string_view("x"), &error));
    EXPECT_NE(error.find("creating the temporary file failed"), std::string::npos) << error;
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(FileIOTest, LeftoverTemporaryFilesDoNotMatter) {
    // What an interrupted write leaves behind: a partial temporary file next to the intact target.
    ASSERT_TRUE(WriteFileAtomic(In("save.json"), std::string_view("old")));
    ASSERT_TRUE(WriteFileAtomic(In("save.json.tmp-1-0"), std::string_view("ne")));
    EXPECT_EQ(ReadTextFile(In("save.json")), "old");
    ASSERT_TRUE(WriteFileAtomic(In("save.json"), std::string_view("new")));
    EXPECT_EQ(ReadTextFile(In("save.json")), "new");
}

TEST_F(FileIOTest, DeleteIsIdempotent) {
    ASSERT_TRUE(WriteFileAtomic(In("f"), std::string_view("x")));
    EXPECT_TRUE(DeleteFile(In("f")));
    EXPECT_FALSE(FileExists(In("f")));
    Log::Capture capture;
    EXPECT_TRUE(DeleteFile(In("f")));
    EXPECT_TRUE(capture.Lines().empty());

    fs::create_directories(In("sub/x"));
    EXPECT_FALSE(DeleteFile(In("sub")));  // not a file: refused with one line
    EXPECT_EQ(capture.Lines().size(), 1u);
}

}  // namespace
