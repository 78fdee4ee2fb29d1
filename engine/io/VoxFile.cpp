/*
 * Turns the bytes of a voxel-model file into a VoxFile, either from memory or after loading a
 * path. ReadVoxFile loads the bytes and hands them to ReadVox, which runs one VoxParser over them
 * and logs its error text on failure. The parser checks the header and the MAIN chunk, then walks
 * MAIN's children in a single pass, pairing each SIZE with the XYZI that follows. ReadChunk proves
 * that a chunk lies inside its parent, and NeedContent that its content is long enough; the
 * content reads do no checking of their own and depend on both having run first.
 */
#include "engine/io/VoxFile.h"

#include <cstring>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

/// The format's default palette, 0xAABBGGRR, indexed by colour index (entry 0 is the empty cell).
constexpr uint32_t kDefaultPaletteAbgr[256] = {
    0x00000000, 0xffffffff, 0xffccffff, 0xff99ffff, 0xff66ffff, 0xff33ffff, 0xff00ffff, 0xffffccff,
    0xffccccff, 0xff99ccff, 0xff66ccff, 0xff33ccff, 0xff00ccff, 0xffff99ff, 0xffcc99ff, 0xff9999ff,
    0xff6699ff, 0xff3399ff, 0xff0099ff, 0xffff66ff, 0xffcc66ff, 0xff9966ff, 0xff6666ff, 0xff3366ff,
    0xff0066ff, 0xffff33ff, 0xffcc33ff, 0xff9933ff, 0xff6633ff, 0xff3333ff, 0xff0033ff, 0xffff00ff,
    0xffcc00ff, 0xff9900ff, 0xff6600ff, 0xff3300ff, 0xff0000ff, 0xffffffcc, 0xffccffcc, 0xff99ffcc,
    0xff66ffcc, 0xff33ffcc, 0xff00ffcc, 0xffffcccc, 0xffcccccc, 0xff99cccc, 0xff66cccc, 0xff33cccc,
    0xff00cccc, 0xffff99cc, 0xffcc99cc, 0xff9999cc, 0xff6699cc, 0xff3399cc, 0xff0099cc, 0xffff66cc,
    0xffcc66cc, 0xff9966cc, 0xff6666cc, 0xff3366cc, 0xff0066cc, 0xffff33cc, 0xffcc33cc, 0xff9933cc,
    0xff6633cc, 0xff3333cc, 0xff0033cc, 0xffff00cc, 0xffcc00cc, 0xff9900cc, 0xff6600cc, 0xff3300cc,
    0xff0000cc, 0xffffff99, 0xffccff99, 0xff99ff99, 0xff66ff99, 0xff33ff99, 0xff00ff99, 0xffffcc99,
    0xffcccc99, 0xff99cc99, 0xff66cc99, 0xff33cc99, 0xff00cc99, 0xffff9999, 0xffcc9999, 0xff999999,
    0xff669999, 0xff339999, 0xff009999, 0xffff6699, 0xffcc6699, 0xff996699, 0xff666699, 0xff336699,
    0xff006699, 0xffff3399, 0xffcc3399, 0xff993399, 0xff663399, 0xff333399, 0xff003399, 0xffff0099,
    0xffcc0099, 0xff990099, 0xff660099, 0xff330099, 0xff000099, 0xffffff66, 0xffccff66, 0xff99ff66,
    0xff66ff66, 0xff33ff66, 0xff00ff66, 0xffffcc66, 0xffcccc66, 0xff99cc66, 0xff66cc66, 0xff33cc66,
    0xff00cc66, 0xffff9966, 0xffcc9966, 0xff999966, 0xff669966, 0xff339966, 0xff009966, 0xffff6666,
    0xffcc6666, 0xff996666, 0xff666666, 0xff336666, 0xff006666, 0xffff3366, 0xffcc3366, 0xff993366,
    0xff663366, 0xff333366, 0xff003366, 0xffff0066, 0xffcc0066, 0xff990066, 0xff660066, 0xff330066,
    0xff000066, 0xffffff33, 0xffccff33, 0xff99ff33, 0xff66ff33, 0xff33ff33, 0xff00ff33, 0xffffcc33,
    0xffcccc33, 0xff99cc33, 0xff66cc33, 0xff33cc33, 0xff00cc33, 0xffff9933, 0xffcc9933, 0xff999933,
    0xff669933, 0xff339933, 0xff009933, 0xffff6633, 0xffcc6633, 0xff996633, 0xff666633, 0xff336633,
    0xff006633, 0xffff3333, 0xffcc3333, 0xff993333, 0xff663333, 0xff333333, 0xff003333, 0xffff0033,
    0xffcc0033, 0xff990033, 0xff660033, 0xff330033, 0xff000033, 0xffffff00, 0xffccff00, 0xff99ff00,
    0xff66ff00, 0xff33ff00, 0xff00ff00, 0xffffcc00, 0xffcccc00, 0xff99cc00, 0xff66cc00, 0xff33cc00,
    0xff00cc00, 0xffff9900, 0xffcc9900, 0xff999900, 0xff669900, 0xff339900, 0xff009900, 0xffff6600,
    0xffcc6600, 0xff996600, 0xff666600, 0xff336600, 0xff006600, 0xffff3300, 0xffcc3300, 0xff993300,
    0xff663300, 0xff333300, 0xff003300, 0xffff0000, 0xffcc0000, 0xff990000, 0xff660000, 0xff330000,
    0xff0000ee, 0xff0000dd, 0xff0000bb, 0xff0000aa, 0xff000088, 0xff000077, 0xff000055, 0xff000044,
    0xff000022, 0xff000011, 0xff00ee00, 0xff00dd00, 0xff00bb00, 0xff00aa00, 0xff008800, 0xff007700,
    0xff005500, 0xff004400, 0xff002200, 0xff001100, 0xffee0000, 0xffdd0000, 0xffbb0000, 0xffaa0000,
    0xff880000, 0xff770000, 0xff550000, 0xff440000, 0xff220000, 0xff110000, 0xffeeeeee, 0xffdddddd,
    0xffbbbbbb, 0xffaaaaaa, 0xff888888, 0xff777777, 0xff555555, 0xff444444, 0xff222222, 0xff111111,
};

// Red sits in the lowest byte, and each cast keeps just the low eight bits: 0x04030201 gives r 1,
// g 2, b 3, a 4.
VoxColor FromAbgr(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}

/// A chunk's extent: [begin, contentEnd) is its header and content, [contentEnd, end) its children.
struct Chunk {
    // Four characters plus a terminating zero that ReadChunk leaves alone, so the id can go into a
    // message as a C string.
    char id[5] = {};
    size_t begin = 0;
    size_t contentBegin = 0;
    size_t contentEnd = 0;
    size_t end = 0;

    bool Is(const char* name) const { return std::memcmp(id, name, 4) == 0; }
    size_t ContentSize() const { return contentEnd - contentBegin; }
};

/// Walks the bytes of one file. Every read is checked against the extent of the chunk it belongs to.
class VoxParser {
public:
    // Keeps a view, not a copy, so the caller's bytes must outlive the parser.
    explicit VoxParser(std::span<const uint8_t> input) : bytes(input) {}

    /// Fills `out`; false with `error` set when the input is malformed.
    bool Parse(VoxFile& out);

    std::string error;  ///< the reason, when Parse returned false

private:
    // Returns false so that a check can record its reason and leave in one statement.
    bool Fail(std::string reason) {
        error = std::move(reason);
        return false;
    }
    // Assembles the bytes lowest first, whatever the host's byte order; FF FF FF FF gives -1.
    // There is no bounds check here: the caller must already know that at + 3 is inside the input.
    int32_t I32(size_t at) const {
        uint32_t v = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                     uint32_t(bytes[at + 3]) << 24;
        return static_cast<int32_t>(v);
    }
    bool ReadChunk(size_t at, size_t parentEnd, bool parentIsFile, Chunk& chunk);
    bool NeedContent(const Chunk& chunk, size_t size);
    bool ReadSize(const Chunk& chunk, VoxModel& model);
    bool ReadVoxels(const Chunk& chunk, VoxModel& model);

    std::span<const uint8_t> bytes;
    size_t modelIndex = 0;  ///< index of the model being read, for messages
};

// Decodes the 12-byte header at `at` and turns its two sizes into offsets. `at` must not exceed
// parentEnd, or the unsigned subtraction would wrap; Parse ensures this by requiring 8 bytes first
// and looping only while at < main.end. A header at 20 with 12 content bytes and no children gives
// contentBegin 32, and contentEnd and end 44.
bool VoxParser::ReadChunk(size_t at, size_t parentEnd, bool parentIsFile, Chunk& chunk) {
    if (parentEnd - at < 12) return Fail(Format("chunk header at offset {0} is cut off", {at}));
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>(bytes[at + i]);
        // Unprintable bytes become '?' to keep log lines readable. No id that Parse looks for
        // contains '?', so the replacement cannot create a false match.
        chunk.id[i] = (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    int32_t contentSize = I32(at + 4);
    int32_t childrenSize = I32(at + 8);
    // Must come before the casts below: a content size of -1 would become the largest size_t, and
    // adding it would wrap to one byte before contentBegin, which could pass the end check.
    if (contentSize < 0 || childrenSize < 0) {
        return Fail(Format("chunk '{0}' at offset {1} has a negative size", {chunk.id, at}));
    }
    chunk.begin = at;
    chunk.contentBegin = at + 12;
    chunk.contentEnd = chunk.contentBegin + static_cast<size_t>(contentSize);
    chunk.end = chunk.contentEnd + static_cast<size_t>(childrenSize);
    // contentEnd is never beyond end, so this one test covers the content as well as the children.
    if (chunk.end > parentEnd) {
        return Fail(Format("chunk '{0}' at offset {1} ends past {2}", {chunk.id, at,
                           parentIsFile ? "the end of the data" : "its parent"}));
    }
    return true;
}

// Longer content than needed is accepted, and the surplus is ignored.
bool VoxParser::NeedContent(const Chunk& chunk, size_t size) {
    if (chunk.ContentSize() >= size) return true;
    return Fail(Format("chunk '{0}' at offset {1} has {2} content bytes, needs {3}", {chunk.id, chunk.begin,
                       chunk.ContentSize(), size}));
}

// An edge of at most 256 means that coordinates 0..255, one byte each, can reach every cell. The
// model is written only after all three edges pass.
bool VoxParser::ReadSize(const Chunk& chunk, VoxModel& model) {
    if (!NeedContent(chunk, 12)) return false;
    int32_t x = I32(chunk.contentBegin), y = I32(chunk.contentBegin + 4), z = I32(chunk.contentBegin + 8);
    auto valid = [](int32_t s) { return s >= 1 && s <= kVoxMaxModelSize; };
    if (!valid(x) || !valid(y) || !valid(z)) {
        return Fail(Format("model {0} has size ({1}, {2}, {3}); each must be 1..{4}", {modelIndex, x, y, z,
                           kVoxMaxModelSize}));
    }
    model.sizeX = x;
    model.sizeY = y;
    model.sizeZ = z;
    return true;
}

bool VoxParser::ReadVoxels(const Chunk& chunk, VoxModel& model) {
    if (!NeedContent(chunk, 4)) return false;
    int32_t count = I32(chunk.contentBegin);
    // NeedContent has ensured at least 4 bytes, so the subtraction cannot wrap. Content of 22
    // bytes has room for (22 - 4) / 4 = 4 whole entries; the count may be lower than that but not
    // higher.
    size_t room = (chunk.ContentSize() - 4) / 4;
    if (count < 0 || static_cast<size_t>(count) > room) {
        return Fail(Format("model {0} lists {1} voxels but its XYZI chunk holds {2}", {modelIndex, count, room}));
    }
    // Comes after the count check, so a wrong count cannot request more memory than the length of
    // the chunk justifies.
    model.voxels.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* v = bytes.data() + chunk.contentBegin + 4 + 4 * static_cast<size_t>(i);
        // The coordinates are unsigned bytes, so only the upper bound needs a test. It runs before
        // the colour check, so an entry outside the model fails the file even when it marks an
        // empty cell.
        if (v[0] >= model.sizeX || v[1] >= model.sizeY || v[2] >= model.sizeZ) {
            return Fail(Format("voxel {0} of model {1} at ({2}, {3}, {4}) is outside the size ({5}, {6}, {7})", {i,
                               modelIndex, v[0], v[1], v[2], model.sizeX, model.sizeY, model.sizeZ}));
        }
        if (v[3] == 0) continue;  // colour index 0 is an empty cell
        model.voxels.push_back({v[0], v[1], v[2], v[3]});
    }
    return true;
}

// Stops at the first problem, possibly with `out` partly filled; ReadVox drops the file in that
// case. `out` must arrive with no models and the default palette, because models are appended and
// the palette is replaced only when an RGBA chunk turns up.
bool VoxParser::Parse(VoxFile& out) {
    // Four magic bytes plus the four of the version. This also makes offset 8 a valid starting
    // point for ReadChunk.
    if (bytes.size() < 8) return Fail(Format("{0} bytes is too short for a header", {bytes.size()}));
    if (std::memcmp(bytes.data(), "VOX ", 4) != 0) return Fail("the data does not start with \"VOX \"");
    out.version = I32(4);
    if (out.version != 150 && out.version != 200) return Fail(Format("unsupported version {0}", {out.version}));

    Chunk main;
    if (!ReadChunk(8, bytes.size(), true, main)) return false;
    if (!main.Is("MAIN")) return Fail(Format("the first chunk is '{0}', expected 'MAIN'", {main.id}));

    std::optional<int32_t> packCount;
    std::optional<VoxModel> pending;  // a model whose SIZE has been read and whose XYZI has not
    // Starting at contentEnd passes over any content of MAIN itself. Each step advances by at
    // least the 12 header bytes, so the loop ends even when the chunks are empty.
    for (size_t at = main.contentEnd; at < main.end;) {
        Chunk chunk;
        if (!ReadChunk(at, main.end, false, chunk)) return false;
        // Jumps over the chunk's own children too. Because it happens before the branches, an
        // unrecognised chunk needs no branch to be skipped.
        at = chunk.end;
        if (chunk.Is("PACK")) {
            if (!NeedContent(chunk, 4)) return false;
            // Held until the walk is over, since the models are not all counted yet. A repeated
            // PACK overwrites the earlier number.
            packCount = I32(chunk.contentBegin);
        } else if (chunk.Is("SIZE")) {
            if (pending) return Fail(Format("model {0} has a SIZE chunk but no XYZI chunk", {modelIndex}));
            pending.emplace();
            if (!ReadSize(chunk, *pending)) return false;
        } else if (chunk.Is("XYZI")) {
            if (!pending) return Fail(Format("XYZI chunk at offset {0} has no SIZE chunk before it", {chunk.begin}));
            if (!ReadVoxels(chunk, *pending)) return false;
            out.models.push_back(std::move(*pending));
            // Moving the model out leaves the optional engaged; without the reset the next SIZE
            // would be reported as following a model with no XYZI.
            pending.reset();
            ++modelIndex;
        } else if (chunk.Is("RGBA")) {
            if (!NeedContent(chunk, 256 * 4)) return false;
            for (size_t k = 0; k < 256; ++k) {
                const uint8_t* c = bytes.data() + chunk.contentBegin + 4 * k;
                // Stored without shifting: entry 0 is the colour of index 1, which is what ColorOf
                // expects.
                out.palette[k] = {c[0], c[1], c[2], c[3]};
            }
        }
    }
    // Catches a SIZE left open at the end of MAIN; the test in the loop only notices one when
    // another SIZE follows.
    if (pending) return Fail(Format("model {0} has a SIZE chunk but no XYZI chunk", {modelIndex}));
    if (out.models.empty()) return Fail("the file holds no model");
    // A negative count becomes a huge size_t here and so fails the comparison like any other
    // mismatch.
    if (packCount && static_cast<size_t>(*packCount) != out.models.size()) {
        return Fail(Format("PACK announces {0} models but the file holds {1}", {*packCount, out.models.size()}));
    }
    return true;
}

}  // namespace

// Built on the first call; C++ makes the initialisation of a local static thread-safe, so
// simultaneous first calls are fine. Later calls return the same array.
const std::array<VoxColor, 256>& DefaultVoxPalette() {
    static const std::array<VoxColor, 256> palette = [] {
        std::array<VoxColor, 256> p{};
        // Shifts the table down one place: p[0] takes entry 1, p[254] takes entry 255, and p[255]
        // wraps round to entry 0.
        for (size_t k = 0; k < 256; ++k) p[k] = FromAbgr(kDefaultPaletteAbgr[(k + 1) % 256]);
        return p;
    }();
    return palette;
}

// Parser and file are local, so a failed parse leaves nothing behind and the caller never sees a
// half-read file.
std::optional<VoxFile> ReadVox(std::span<const uint8_t> bytes, std::string_view nameForLog) {
    VoxParser parser(bytes);
    VoxFile file;
    if (!parser.Parse(file)) {
        Log::Error("Cannot read VOX file \"{0}\": {1}", nameForLog, parser.error);
        return std::nullopt;
    }
    return file;
}

std::optional<VoxFile> ReadVoxFile(const std::string& path) {
    auto bytes = ReadBinaryFile(path);
    if (!bytes) {
        // FileExists is asked only after the read has failed, to choose the wording of the
        // message.
        Log::Error("Cannot read VOX file \"{0}\": {1}", path,
                   FileExists(path) ? "the file cannot be read" : "no such file");
        return std::nullopt;
    }
    // The loaded bytes live until ReadVox returns, which is long enough because the result holds
    // its own copies of voxels and palette.
    return ReadVox(*bytes, path);
}

}  // namespace engine
