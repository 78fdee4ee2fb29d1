#pragma once
// Hand-assembled VOX bytes, chunk by chunk, independent of the writer, for files it would never produce.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/io/VoxFile.h"

namespace vs::test {

using Bytes = std::vector<uint8_t>;

/// Concatenates byte runs.
inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

/// Little-endian int32 values.
inline Bytes I32s(std::initializer_list<int32_t> values) {
    Bytes out;
    for (int32_t value : values) {
        auto v = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(v >> shift));
    }
    return out;
}

/// The four characters of an id or magic.
inline Bytes Tag(std::string_view id) { return Bytes(id.begin(), id.end()); }

/// A chunk with sizes taken from its parts.
inline Bytes Chunk(std::string_view id, const Bytes& content, const Bytes& children = {}) {
    return Cat({Tag(id), I32s({int32_t(content.size()), int32_t(children.size())}), content, children});
}

/// A whole file: header and a MAIN chunk holding `children`.
inline Bytes File(const Bytes& children, int32_t version = 150) {
    return Cat({Tag("VOX "), I32s({version}), Chunk("MAIN", {}, children)});
}

inline Bytes Size(int32_t x, int32_t y, int32_t z) { return Chunk("SIZE", I32s({x, y, z})); }

/// An XYZI chunk listing `voxels` with a count that matches.
inline Bytes Xyzi(std::initializer_list<engine::VoxVoxel> voxels) {
    Bytes content = I32s({int32_t(voxels.size())});
    for (const engine::VoxVoxel& v : voxels) content.insert(content.end(), {v.x, v.y, v.z, v.colorIndex});
    return Chunk("XYZI", content);
}

/// An RGBA chunk of 256 colours.
inline Bytes Rgba(const std::array<engine::VoxColor, 256>& palette) {
    Bytes content;
    for (const engine::VoxColor& c : palette) content.insert(content.end(), {c.r, c.g, c.b, c.a});
    return Chunk("RGBA", content);
}

}  // namespace vs::test
