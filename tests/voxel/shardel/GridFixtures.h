#pragma once
// Small grids for the voxel tests and a brute-force list of the faces a grid must show.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/math/Vector3.h"
#include "voxel/shardel/VoxelData.h"

namespace vs::test {

/// A grid whose cell (x, y, z) holds colour(x, y, z) (channels 0..255) when `solid` says so.
inline Shardel::VoxelData MakeGrid(engine::Vector3Int size, const std::function<bool(int, int, int)>& solid,
                                   const std::function<engine::Color(int, int, int)>& color = nullptr) {
    Shardel::VoxelData data(size);
    for (int z = 0; z < size.z; ++z)
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                if (solid(x, y, z))
                    data[data.Index(x, y, z)] =
                        Shardel::Voxel(color ? color(x, y, z) : engine::Color(200, 100, 50, 255), true);
    return data;
}

/// One unit face: the axis it faces along, the plane between cell layers plane and plane + 1, its cell in the
/// plane, the side it looks to (+1 towards +axis) and its colour.
struct UnitFace {
    int axis, plane, u, v, dir;
    uint32_t color;
    friend auto operator<=>(const UnitFace&, const UnitFace&) = default;
};

inline uint32_t ColorKey(engine::Color c) {
    auto ch = [](float f) { return static_cast<uint32_t>(f * 255.0f + 0.5f); };
    return ch(c.r) << 24 | ch(c.g) << 16 | ch(c.b) << 8 | ch(c.a);
}

/// Every face where an active cell meets an inactive cell or the grid's edge, sorted.
inline std::vector<UnitFace> BruteForceFaces(const Shardel::VoxelData& data) {
    std::vector<UnitFace> faces;
    const engine::Vector3Int s = data.Size;
    auto active = [&](int x, int y, int z) { return data.Contains(x, y, z) && data[data.Index(x, y, z)].active; };
    for (int z = 0; z < s.z; ++z)
        for (int y = 0; y < s.y; ++y)
            for (int x = 0; x < s.x; ++x) {
                if (!active(x, y, z)) continue;
                const int c[3] = {x, y, z};
                const uint32_t key = ColorKey(data[data.Index(x, y, z)].color);
                for (int d = 0; d < 3; ++d)
                    for (int dir : {-1, 1}) {
                        int n[3] = {x, y, z};
                        n[d] += dir;
                        if (active(n[0], n[1], n[2])) continue;
                        const int u = (d + 1) % 3, v = (d + 2) % 3;
                        faces.push_back({d, dir > 0 ? c[d] : c[d] - 1, c[u], c[v], dir, key});
                    }
            }
    std::sort(faces.begin(), faces.end());
    return faces;
}

/// The unit faces a voxel mesh covers, read quad by quad (four vertices, six indices each), sorted. The side a
/// quad looks to is taken from its triangles' winding (the cross product of the edges), and `ok` is cleared
/// when a quad is not an axis-aligned rectangle or its two triangles disagree.
inline std::vector<UnitFace> MeshFaces(const engine::Mesh& mesh, bool& ok) {
    ok = true;
    std::vector<UnitFace> faces;
    const auto& vs = mesh.Vertices();
    const auto& idx = mesh.Indices();
    const auto& cs = mesh.Colors();
    if (vs.size() % 4 != 0 || idx.size() != vs.size() / 4 * 6 || cs.size() != vs.size()) {
        ok = false;
        return faces;
    }
    for (size_t q = 0; q < vs.size() / 4; ++q) {
        const engine::Vector3 bl = vs[q * 4], br = vs[q * 4 + 1], tl = vs[q * 4 + 2], tr = vs[q * 4 + 3];
        int d = -1;
        for (int a = 0; a < 3; ++a)
            if (bl[a] == br[a] && bl[a] == tl[a] && bl[a] == tr[a]) d = a;
        if (d < 0) {
            ok = false;
            continue;
        }
        int dirs[2] = {0, 0};
        for (int t = 0; t < 2; ++t) {
            const uint32_t* tri = idx.data() + q * 6 + t * 3;
            if (tri[0] < q * 4 || tri[0] >= q * 4 + 4 || tri[1] < q * 4 || tri[1] >= q * 4 + 4 || tri[2] < q * 4 ||
                tri[2] >= q * 4 + 4) {
                ok = false;
                continue;
            }
            const engine::Vector3 n = engine::Vector3::Cross(vs[tri[1]] - vs[tri[0]], vs[tri[2]] - vs[tri[0]]);
            dirs[t] = n[d] > 0 ? 1 : (n[d] < 0 ? -1 : 0);
        }
        if (dirs[0] == 0 || dirs[0] != dirs[1]) ok = false;
        const int u = (d + 1) % 3, v = (d + 2) % 3;
        const int plane = static_cast<int>(std::lround(bl[d] - 0.5f));
        const int i0 = static_cast<int>(std::lround(bl[u] + 0.5f)), j0 = static_cast<int>(std::lround(bl[v] + 0.5f));
        const int w = static_cast<int>(std::lround(tl[u] - bl[u])), h = static_cast<int>(std::lround(br[v] - bl[v]));
        if (w < 1 || h < 1 || tr[u] != tl[u] || tr[v] != br[v]) ok = false;
        const uint32_t key = ColorKey(cs[q * 4]);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) faces.push_back({d, plane, i0 + i, j0 + j, dirs[0], key});
    }
    std::sort(faces.begin(), faces.end());
    return faces;
}

}  // namespace vs::test

#include <cmath>

#include "voxel/shardel/VoxelSearchIndex.h"

namespace vs::test {

/// The nearest-voxel rule as a pass over every voxel in index order: best starts at 999, a strictly smaller
/// squared distance wins, and the voxel counts only when the root of its distance is at most `maxDistance`.
inline int BruteNearest(const Shardel::VoxelData& d, engine::Vector3 p, float maxDistance) {
    float best = 999;
    int found = 0;
    for (int i = 0; i < d.Length(); ++i) {
        if (!d[i].active) continue;
        const engine::Vector3Int c = d.Cell(i);
        const float s = Shardel::VoxelSearchIndex::SqrDistance(p, c.x, c.y, c.z);
        if (s < best) {
            best = s;
            found = i;
        }
    }
    return std::sqrt(best) <= maxDistance && best != 999 ? found : -1;
}

}  // namespace vs::test
