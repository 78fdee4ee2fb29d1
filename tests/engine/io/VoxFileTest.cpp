// The VOX reader and writer: layouts, palettes, skipped chunks, and every way a file can be malformed.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/io/VoxFile.h"
#include "engine/io/VoxWriter.h"
#include "tests/engine/io/VoxBytes.h"

using namespace engine;
using namespace vs::test;

namespace {

/// A palette unlike the default one: every entry differs from its neighbours and from the default.
std::array<VoxColor, 256> CustomPalette() {
    std::array<VoxColor, 256> p{};
    for (int k = 0; k < 256; ++k) {
        // Values wrap to a byte, as in k = 37, where 259 becomes 3. Entry 1 is {1, 254, 7, 128}.
        // Alpha runs from 128 to 255, so a reader that forces it to opaque would be noticed.
        p[k] = {uint8_t(k), uint8_t(255 - k), uint8_t(k * 7), uint8_t(128 + k / 2)};
    }
    return p;
}

/// Three models: ordinary, the largest allowed, and one without voxels.
std::vector<VoxModel> SampleModels() {
    // Voxels sit in the far corners, such as (2, 3, 4) in a size of 3 x 4 x 5, to catch limits
    // that are off by one. None uses colour index 0, because the writer drops such voxels and a
    // round trip would then not compare equal.
    return {
        {3, 4, 5, {{0, 0, 0, 1}, {2, 3, 4, 255}, {1, 0, 4, 17}, {0, 3, 0, 2}}},
        {256, 1, 256, {{255, 0, 255, 9}, {0, 0, 0, 200}}},
        {1, 1, 1, {}},
    };
}

/// A file with every kind of chunk: scene graph, materials, layers and a chunk whose children look like a model
/// (children of chunks other than MAIN are not models).
Bytes RichFile(int32_t version) {
    // If the reader descended into the XXXX chunk, this would count as a third model and
    // contradict the PACK count of 2.
    Bytes fakeModel = Cat({Size(9, 9, 9), Xyzi({{8, 8, 8, 3}})});
    return File(Cat({
                    Chunk("PACK", I32s({2})),
                    Chunk("nTRN", I32s({0, 0, -1, -1, 1})),
                    Size(2, 3, 4),
                    Xyzi({{1, 2, 3, 7}, {0, 0, 0, 1}}),
                    Chunk("nGRP", I32s({1, 0, 2})),
                    Chunk("nSHP", I32s({2, 0, 1, 0})),
                    Chunk("XXXX", I32s({5}), fakeModel),
                    Size(1, 1, 2),
                    Xyzi({{0, 0, 1, 255}}),
                    Chunk("MATL", Bytes(20, 0xAB)),
                    Chunk("LAYR", I32s({0, 0, -1})),
                    Chunk("rOBJ", Bytes(9, 1)),
                    Chunk("rCAM", Bytes(3, 2)),
                    Chunk("NOTE", I32s({0})),
                    Chunk("IMAP", Bytes(256, 4)),
                    Rgba(CustomPalette()),
                }),
                version);
}

struct Result {
    std::optional<VoxFile> file;
    std::vector<LogEntry> log;
};

Result Read(const Bytes& bytes, std::string_view name = "test.vox") {
    // The capture has to start before ReadVox runs, and its entries are copied out while it still
    // exists.
    Log::Capture capture;
    Result r{ReadVox(bytes, name), {}};
    r.log = capture.Entries();
    return r;
}

std::string ScratchFolder(std::string_view name) {
    std::string folder = Paths::Join(Paths::PersistentData(), name);
    // Files from an earlier run would spoil the checks that nothing was written.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(VoxFileTest, WriterLayoutIsTheChunkFormat) {
    VoxFile one;
    one.models = {{1, 2, 3, {{0, 1, 2, 5}}}};
    // The expected bytes are assembled by hand, so a mistake shared by reader and writer cannot
    // hide as it could in a round trip. A single model gets no PACK chunk, and a file without its
    // own palette gets no RGBA chunk.
    EXPECT_EQ(WriteVox(one), File(Cat({Size(1, 2, 3), Xyzi({{0, 1, 2, 5}})})));

    VoxFile two;
    two.models = {{1, 1, 1, {{0, 0, 0, 1}}}, {2, 2, 2, {}}};
    two.palette = CustomPalette();
    // Two models bring a PACK chunk with their count, and a model without voxels still gets its
    // XYZI chunk with a count of 0.
    EXPECT_EQ(WriteVox(two), File(Cat({Chunk("PACK", I32s({2})), Size(1, 1, 1), Xyzi({{0, 0, 0, 1}}),
                                       Size(2, 2, 2), Xyzi({}), Rgba(CustomPalette())})));

    VoxFile empties;  // colour index 0 is an empty cell: left out
    empties.models = {{2, 1, 1, {{0, 0, 0, 0}, {1, 0, 0, 3}}}};
    // The count is written after the empty cell is dropped: 1, not 2.
    EXPECT_EQ(WriteVox(empties), File(Cat({Size(2, 1, 1), Xyzi({{1, 0, 0, 3}})})));
}

TEST(VoxFileTest, RoundTripKeepsModelsOrderAndPalette) {
    for (bool custom : {false, true}) {
        // One model and several take different layouts, without and with a PACK chunk.
        for (size_t count : {size_t(1), size_t(3)}) {
            VoxFile original;
            auto models = SampleModels();
            original.models.assign(models.begin(), models.begin() + count);
            if (custom) original.palette = CustomPalette();

            Result r = Read(WriteVox(original));
            ASSERT_TRUE(r.file) << "custom " << custom << " count " << count;
            EXPECT_EQ(*r.file, original);
            EXPECT_TRUE(r.log.empty());
        }
    }
}

TEST(VoxFileTest, ReadsBothVersionsAndSkipsOtherChunks) {
    for (int32_t version : {150, 200}) {
        Result r = Read(RichFile(version));
        ASSERT_TRUE(r.file) << version;
        EXPECT_TRUE(r.log.empty());
        EXPECT_EQ(r.file->version, version);
        // Models and voxels come back in file order.
        std::vector<VoxModel> want = {{2, 3, 4, {{1, 2, 3, 7}, {0, 0, 0, 1}}}, {1, 1, 2, {{0, 0, 1, 255}}}};
        EXPECT_EQ(r.file->models, want);
        EXPECT_EQ(r.file->palette, CustomPalette());
    }
}

TEST(VoxFileTest, DefaultPaletteIsTheColourCubeThenRamps) {
    // Colour index i: 1..215 walk a 6-level cube from white (blue fastest, then green, then red; black left
    // out), then ten-step ramps of red, green, blue and grey from 0xee down to 0x11. All opaque.
    auto level = [](int step) { return uint8_t(255 - 51 * step); };
    const uint8_t ramp[10] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
    const auto& palette = DefaultVoxPalette();
    // Colour index i is stored in entry i - 1, so entries 0 to 254 are checked; index 255 does not
    // reach the last one.
    for (int i = 1; i <= 255; ++i) {
        VoxColor want{};
        if (i <= 215) {
            int cell = i - 1;
            // Index 1 is cell 0, white. Index 2 lowers blue to 204, and index 37 (cell 36) lowers
            // red to 204. Index 215 is cell 214, with steps 5, 5 and 4, which gives (0, 0, 51);
            // the next cell would be black.
            want = {level(cell / 36), level(cell / 6 % 6), level(cell % 6), 255};
        } else {
            // r picks the ramp: 0 red, 1 green, 2 blue, 3 grey, where all three channels are set.
            // Index 216 is the brightest red, 0xee, and index 255 gives r = 3 and the last step,
            // grey 0x11.
            int r = (i - 216) / 10;
            uint8_t v = ramp[(i - 216) % 10];
            want = {uint8_t(r == 0 || r == 3 ? v : 0), uint8_t(r == 1 || r == 3 ? v : 0),
                    uint8_t(r == 2 || r == 3 ? v : 0), 255};
        }
        EXPECT_EQ(palette[i - 1], want) << "colour index " << i;
    }
}

TEST(VoxFileTest, ColourIndexIsOffsetByOneIntoThePalette) {
    Bytes voxels = Cat({Size(3, 1, 1), Xyzi({{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 255}})});
    Result withPalette = Read(File(Cat({voxels, Rgba(CustomPalette())})));
    Result without = Read(File(voxels));
    ASSERT_TRUE(withPalette.file && without.file);

    const auto custom = CustomPalette();
    EXPECT_EQ(withPalette.file->palette, custom);  // raw chunk order
    for (uint8_t index : {1, 2, 255}) {
        // Index 1 must give entry 0, {0, 255, 0, 128} in the custom palette.
        EXPECT_EQ(withPalette.file->ColorOf(index), custom[index - 1]) << int(index);
        EXPECT_EQ(without.file->ColorOf(index), DefaultVoxPalette()[index - 1]) << int(index);
    }
    EXPECT_EQ(without.file->palette, DefaultVoxPalette());
    EXPECT_EQ(without.file->ColorOf(1), (VoxColor{255, 255, 255, 255}));
    // Index 0 means an empty cell and has no entry, so the lookup returns a default colour instead
    // of reaching in front of the array.
    EXPECT_EQ(without.file->ColorOf(0), VoxColor{});
}

TEST(VoxFileTest, EmptyCellsAreSkippedSilently) {
    Result r = Read(File(Cat({Size(2, 2, 1), Xyzi({{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 5}})})));
    ASSERT_TRUE(r.file);
    EXPECT_TRUE(r.log.empty());
    // The voxel with index 0 is gone, and the other two keep their order.
    EXPECT_EQ(r.file->models[0].voxels, (std::vector<VoxVoxel>{{0, 0, 0, 1}, {0, 1, 0, 5}}));
}

struct CorruptCase {
    const char* name;
    Bytes bytes;
    const char* reason;  ///< a part of the logged reason
};

std::vector<CorruptCase> CorruptCases() {
    // Eight bytes, magic and version, which is why the cut case below takes seven.
    const Bytes header = Cat({Tag("VOX "), I32s({150})});
    // A valid model to put beside a fault, so that the fault under test is the one that gets
    // reported.
    const Bytes model = Cat({Size(1, 1, 1), Xyzi({{0, 0, 0, 1}})});
    // The voxel list is empty, which leaves the size as the only thing wrong.
    auto sizeCase = [&](const char* name, int32_t x, int32_t y, int32_t z) {
        return CorruptCase{name, File(Cat({Size(x, y, z), Xyzi({})})), "each must be 1..256"};
    };
    // The first voxel is valid, so the check has to cover later ones too.
    auto outside = [&](const char* name, engine::VoxVoxel v) {
        return CorruptCase{name, File(Cat({Size(2, 3, 4), Xyzi({{0, 0, 0, 1}, v})})), "is outside the size (2, 3, 4)"};
    };
    // Sizes and offsets are worked out by hand. In the case of a child past its parent, the header
    // takes 8 bytes and MAIN's own header 12, so its children start at 20 and, with 40 declared,
    // end at 60. SIZE fills 24 bytes, so XYZI starts at 44 and needs 20, ending at 64. The data
    // does reach that far, so it is the parent's limit that is broken, not the end of the data.
    // The empty cell outside the size shows that positions are checked before index 0 is skipped.
    return {
        {"empty input", {}, "too short"},
        {"header cut", Bytes(header.begin(), header.begin() + 7), "too short"},
        {"wrong magic", Cat({Tag("vox "), I32s({150}), Chunk("MAIN", {}, model)}), "does not start with"},
        {"version 123", File(model, 123), "unsupported version 123"},
        {"version 201", File(model, 201), "unsupported version 201"},
        {"no MAIN chunk header", header, "is cut off"},
        {"first chunk not MAIN", Cat({header, Chunk("PACK", I32s({1})), model}), "expected 'MAIN'"},
        {"MAIN past end", Cat({header, Tag("MAIN"), I32s({0, int32_t(model.size()) + 1}), model}),
         "ends past the end of the data"},
        {"MAIN content past end", Cat({header, Tag("MAIN"), I32s({4096, 0})}), "ends past the end of the data"},
        {"child past parent",
         Cat({header, Tag("MAIN"), I32s({0, 40}), Size(1, 1, 1), Chunk("XYZI", Cat({I32s({1}), {0, 0, 0, 1}}))}),
         "chunk 'XYZI' at offset 44 ends past its parent"},
        {"negative content size", File(Cat({Tag("nTRN"), I32s({-4, 0}), model})), "negative size"},
        {"negative children size", File(Cat({Tag("nTRN"), I32s({0, -1}), model})), "negative size"},
        {"cut child header", File(Cat({model, {1, 2, 3, 4, 5}})), "is cut off"},
        {"XYZI count too big", File(Cat({Size(2, 1, 1), Chunk("XYZI", Cat({I32s({3}), {0, 0, 0, 1, 1, 0, 0, 1}}))})),
         "lists 3 voxels but its XYZI chunk holds 2"},
        {"XYZI count negative", File(Cat({Size(1, 1, 1), Chunk("XYZI", I32s({-1}))})), "lists -1 voxels"},
        {"XYZI without count", File(Cat({Size(1, 1, 1), Chunk("XYZI", {0, 0})})), "needs 4"},
        outside("voxel outside x", {2, 0, 0, 1}),
        outside("voxel outside y", {0, 3, 0, 1}),
        outside("voxel outside z", {0, 0, 4, 1}),
        outside("empty cell outside", {0, 0, 200, 0}),
        sizeCase("SIZE zero", 0, 1, 1),
        sizeCase("SIZE negative", 1, -1, 1),
        sizeCase("SIZE above 256", 1, 1, 257),
        sizeCase("SIZE huge", INT_MAX, 1, 1),
        {"SIZE short", File(Cat({Chunk("SIZE", I32s({1, 1})), Xyzi({})})), "needs 12"},
        {"XYZI before SIZE", File(Cat({Xyzi({{0, 0, 0, 1}}), Size(1, 1, 1)})), "no SIZE chunk before it"},
        {"SIZE twice", File(Cat({Size(1, 1, 1), model})), "model 0 has a SIZE chunk but no XYZI"},
        {"SIZE last", File(Cat({model, Size(1, 1, 1)})), "model 1 has a SIZE chunk but no XYZI"},
        {"RGBA short", File(Cat({model, Chunk("RGBA", Bytes(1020, 0))})), "needs 1024"},
        {"PACK count differs", File(Cat({Chunk("PACK", I32s({2})), model})), "PACK announces 2 models"},
        {"no model", File({}), "holds no model"},
        {"palette only", File(Rgba(CustomPalette())), "holds no model"},
    };
}

TEST(VoxFileTest, MalformedFilesGiveNothingAndOneLine) {
    for (const CorruptCase& c : CorruptCases()) {
        Result r = Read(c.bytes, "broken.vox");
        EXPECT_FALSE(r.file) << c.name;
        ASSERT_EQ(r.log.size(), 1u) << c.name;
        EXPECT_EQ(r.log[0].level, LogLevel::Error) << c.name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.log[0].text.rfind("Cannot read VOX file \"broken.vox\": ", 0), 0u) << r.log[0].text;
        EXPECT_NE(r.log[0].text.find(c.reason), std::string::npos) << c.name << ": " << r.log[0].text;
    }
}

TEST(VoxFileTest, EveryTruncationIsMalformed) {
    const Bytes whole = RichFile(200);
    // The full length is left out because the whole file is valid. Under 8 bytes the header is
    // incomplete, under 20 the MAIN chunk header is cut, and from there on the size MAIN declares
    // runs past the data. So no shorter length can pass for a smaller valid file.
    for (size_t length = 0; length < whole.size(); ++length) {
        Result r = Read(Bytes(whole.begin(), whole.begin() + length));
        ASSERT_FALSE(r.file) << length;
        ASSERT_EQ(r.log.size(), 1u) << length;
    }
}

TEST(VoxFileTest, MutatedFilesNeverBreakTheReader) {
    // Deterministic mutation fuzzing: run under ASan/UBSan it proves no input reads out of bounds.
    const Bytes base = RichFile(150);
    // Limits the reader has to compare against, such as 256 and 257 for sizes and 1024 for palette
    // bytes, together with the extremes of int32, where adding sizes could overflow.
    const int32_t interesting[] = {0, 1, -1, 4, 255, 256, 257, 1024, INT_MAX, INT_MIN};
    // The seed is fixed and raw generator values are reduced with %, because the standard fixes
    // the output of mt19937 but not that of its distributions. A failing iteration number can
    // therefore be reproduced.
    std::mt19937 rng(20240611u);
    int accepted = 0, refused = 0;
    for (int iteration = 0; iteration < 20000; ++iteration) {
        Bytes bytes = base;
        // One to four edits per file: few enough that many files stay readable, and several so
        // that faults can combine.
        for (int edits = 1 + int(rng() % 4); edits > 0; --edits) {
            // Erasing could in principle empty the data, and a remainder by zero is undefined.
            size_t at = bytes.empty() ? 0 : rng() % bytes.size();
            switch (rng() % 5) {
            case 0:
                if (!bytes.empty()) bytes[at] ^= uint8_t(1u << (rng() % 8));
                break;
            case 1:
                if (!bytes.empty()) bytes[at] = uint8_t(rng());
                break;
            // Inserting or erasing a byte shifts what follows against the declared sizes, which
            // the overwriting edits do not.
            case 2: bytes.insert(bytes.begin() + at, uint8_t(rng())); break;
            case 3:
                if (!bytes.empty()) bytes.erase(bytes.begin() + at);
                break;
            default: {
                Bytes value = I32s({interesting[rng() % std::size(interesting)]});
                // Overwrites up to four bytes in place and stops at the end, so the length stays
                // the same. The position need not be aligned with a field.
                for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k) bytes[at + k] = value[k];
            }
            }
        }
        Result r = Read(bytes);
        if (!r.file) {
            ++refused;
            // A refusal must follow the same contract as the hand-made cases: exactly one log
            // entry.
            ASSERT_EQ(r.log.size(), 1u) << "iteration " << iteration;
            continue;
        }
        ++accepted;
        ASSERT_TRUE(r.log.empty()) << "iteration " << iteration;
        ASSERT_FALSE(r.file->models.empty());
        for (const VoxModel& m : r.file->models) {
            ASSERT_TRUE(m.sizeX >= 1 && m.sizeX <= 256 && m.sizeY >= 1 && m.sizeY <= 256 && m.sizeZ >= 1 &&
                        m.sizeZ <= 256);
            for (const VoxVoxel& v : m.voxels) {
                // What callers may rely on in a file that was accepted: voxels lie inside their
                // model and empty cells have been removed.
                ASSERT_TRUE(v.x < m.sizeX && v.y < m.sizeY && v.z < m.sizeZ && v.colorIndex != 0)
                    << "iteration " << iteration;
            }
        }
    }
    // Both outcomes must be common, or the mutations are not exercising the reader.
    EXPECT_GT(accepted, 1000);
    EXPECT_GT(refused, 1000);
}

TEST(VoxFileTest, WriterRefusesWhatTheReaderWouldRefuse) {
    struct Case {
        const char* name;
        std::vector<VoxModel> models;
        const char* reason;
    };
    const Case cases[] = {
        {"no model", {}, "holds no model"},
        {"size zero", {{0, 1, 1, {}}}, "each must be 1..256"},
        {"size above 256", {{1, 1, 257, {}}}, "each must be 1..256"},
        {"voxel outside", {{1, 1, 1, {}}, {2, 2, 2, {{0, 2, 0, 1}}}}, "voxel 0 of model 1 at (0, 2, 0) is outside"},
    };
    // One folder serves all cases, which works because none of them may leave a file behind.
    const std::string folder = ScratchFolder("vox-writer-refuses");
    for (const Case& c : cases) {
        VoxFile file;
        file.models = c.models;
        Log::Capture capture;
        // Both entry points are called with the same bad file: the one that returns bytes gives an
        // empty result, the one that writes to disk returns false.
        EXPECT_TRUE(WriteVox(file).empty()) << c.name;
        const std::string path = folder + "/out.vox";
        EXPECT_FALSE(WriteVoxFile(path, file)) << c.name;
        EXPECT_FALSE(FileExists(path)) << c.name;
        auto lines = capture.Lines();
        // One line from each call, in call order: the first gives the reason, the second names the
        // path.
        ASSERT_EQ(lines.size(), 2u) << c.name;
        EXPECT_EQ(lines[0].rfind("Cannot write VOX data: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[1].find(path), std::string::npos) << lines[1];
    }
}

TEST(VoxFileTest, FilesOnDisk) {
    const std::string folder = ScratchFolder("vox-files");
    VoxFile original;
    original.models = SampleModels();
    original.palette = CustomPalette();
    ASSERT_TRUE(WriteVoxFile(folder + "/models.vox", original));
    auto read = ReadVoxFile(folder + "/models.vox");
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, original);

    // Started only after the successful write and read, so the list below holds just the line for
    // the missing file.
    Log::Capture capture;
    EXPECT_FALSE(ReadVoxFile(folder + "/missing.vox"));
    EXPECT_EQ(capture.Lines(),
              std::vector<std::string>{"Cannot read VOX file \"" + folder + "/missing.vox\": no such file"});
}

}  // namespace
