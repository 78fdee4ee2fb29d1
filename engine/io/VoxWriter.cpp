/*
 * Serialises a VoxFile to bytes or to a path, and builds models from a colour function. WriteVox
 * and WriteVoxFile both run Validate first and call Encode only when it returns an empty reason,
 * so Encode assumes legal sizes and coordinates. Encode first adds up the size of the chunks,
 * because MAIN's header precedes its children, then appends them in order through ChunkWriter.
 */
#include "engine/io/VoxWriter.h"

#include <cstring>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

/// Appends little-endian chunk data to a byte vector.
class ChunkWriter {
public:
    void Bytes(const char* text, size_t n) { out.insert(out.end(), text, text + n); }
    void I32(int32_t value) {
        auto v = static_cast<uint32_t>(value);
        // Lowest byte first, matching the reader: 150 is written as 96 00 00 00 in hex.
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
    }
    /// A chunk header with no children; the content follows.
    void Header(const char* id, size_t contentSize, size_t childrenSize = 0) {
        Bytes(id, 4);
        I32(static_cast<int32_t>(contentSize));
        I32(static_cast<int32_t>(childrenSize));
    }

    std::vector<uint8_t> out;
};

// Returns the first problem as text, or an empty string when the file can be written. Voxels with
// colour 0 must be in bounds too, although Encode drops them.
std::string Validate(const VoxFile& file) {
    if (file.models.empty()) return "the file holds no model";
    for (size_t m = 0; m < file.models.size(); ++m) {
        const VoxModel& model = file.models[m];
        auto valid = [](int s) { return s >= 1 && s <= kVoxMaxModelSize; };
        if (!valid(model.sizeX) || !valid(model.sizeY) || !valid(model.sizeZ)) {
            return Format("model {0} has size ({1}, {2}, {3}); each must be 1..{4}",
                          {m, model.sizeX, model.sizeY, model.sizeZ, kVoxMaxModelSize});
        }
        for (size_t i = 0; i < model.voxels.size(); ++i) {
            const VoxVoxel& v = model.voxels[i];
            if (v.x >= model.sizeX || v.y >= model.sizeY || v.z >= model.sizeZ) {
                return Format("voxel {0} of model {1} at ({2}, {3}, {4}) is outside the size ({5}, {6}, {7})",
                              {i, m, v.x, v.y, v.z, model.sizeX, model.sizeY, model.sizeZ});
            }
        }
    }
    return {};
}

std::vector<uint8_t> Encode(const VoxFile& file) {
    const bool writePack = file.models.size() > 1;
    // A default palette is left out; the reader then starts from the same colours, so nothing is
    // lost.
    const bool writePalette = file.palette != DefaultVoxPalette();

    size_t childrenSize = writePack ? 12 + 4 : 0;
    for (const VoxModel& model : file.models) {
        size_t filled = 0;
        for (const VoxVoxel& v : model.voxels) filled += v.colorIndex != 0;
        // Must equal the bytes appended below, since the total becomes MAIN's children size. SIZE
        // takes 24 bytes and XYZI 16 plus 4 per filled voxel, so a model with 3 of them adds 24 +
        // 16 + 12 = 52.
        childrenSize += (12 + 12) + (12 + 4 + 4 * filled);
    }
    if (writePalette) childrenSize += 12 + 256 * 4;

    ChunkWriter w;
    w.out.reserve(8 + 12 + childrenSize);
    w.Bytes("VOX ", 4);
    w.I32(150);
    w.Header("MAIN", 0, childrenSize);
    if (writePack) {
        w.Header("PACK", 4);
        w.I32(static_cast<int32_t>(file.models.size()));
    }
    for (const VoxModel& model : file.models) {
        w.Header("SIZE", 12);
        w.I32(model.sizeX);
        w.I32(model.sizeY);
        w.I32(model.sizeZ);
        size_t filled = 0;
        for (const VoxVoxel& v : model.voxels) filled += v.colorIndex != 0;
        w.Header("XYZI", 4 + 4 * filled);
        w.I32(static_cast<int32_t>(filled));
        for (const VoxVoxel& v : model.voxels) {
            if (v.colorIndex == 0) continue;
            w.out.insert(w.out.end(), {v.x, v.y, v.z, v.colorIndex});
        }
    }
    if (writePalette) {
        w.Header("RGBA", 256 * 4);
        for (const VoxColor& c : file.palette) w.out.insert(w.out.end(), {c.r, c.g, c.b, c.a});
    }
    // A member of a local is not moved implicitly, so without std::move the whole buffer would be
    // copied.
    return std::move(w.out);
}

}  // namespace

// An empty vector means failure; encoded data has at least its headers.
std::vector<uint8_t> WriteVox(const VoxFile& file) {
    if (std::string reason = Validate(file); !reason.empty()) {
        Log::Error("Cannot write VOX data: {0}", reason);
        return {};
    }
    return Encode(file);
}

bool WriteVoxFile(const std::string& path, const VoxFile& file) {
    // Validates here instead of going through WriteVox so that the log line names the path. A
    // refused file never reaches the write.
    if (std::string reason = Validate(file); !reason.empty()) {
        Log::Error("Cannot write VOX file \"{0}\": {1}", path, reason);
        return false;
    }
    return WriteFileAtomic(path, Encode(file));
}

// Visits cells with x fastest, then y, then z, which fixes the voxel order; results of 0 or below
// leave the cell empty. Sizes are not checked here: a zero edge gives a model without voxels,
// which Validate later refuses. Sizes up to 256 and colours up to 255 fit the byte casts.
VoxModel MakeVoxModel(int sizeX, int sizeY, int sizeZ, const std::function<int(int, int, int)>& colorOf) {
    VoxModel m;
    m.sizeX = sizeX;
    m.sizeY = sizeY;
    m.sizeZ = sizeZ;
    for (int z = 0; z < sizeZ; ++z)
        for (int y = 0; y < sizeY; ++y)
            for (int x = 0; x < sizeX; ++x)
                if (const int c = colorOf(x, y, z); c > 0)
                    m.voxels.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z),
                                        static_cast<uint8_t>(c)});
    return m;
}

}  // namespace engine
