#pragma once
// The greedy face merge shared by the three mesh jobs: the face mask of one plane between two cell layers, and
// the merge of equal neighbouring faces of that mask into rectangles.
//
// Axis d has the plane axes u = (d + 1) mod 3 and v = (d + 2) mod 3. Plane p (from -1 to size[d] - 1) lies
// between the cell layers p and p + 1; its mask has size[u] * size[v] cells, cell i + j * size[u] for the cells
// at (d: p, u: i, v: j) and one step further along d. A solid cell facing an empty one (or the grid's edge)
// gives a face: normal -1 when the solid cell is the lower one (the face looks towards +d), +1 otherwise.
//
// Threading: pure functions over the buffers they are given; any thread.

#include <span>

#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "voxel/jobs/TempBlock.h"

namespace Shardel::GreedyFaces {

/// Number of mask cells of a plane of axis `d`.
inline int MaskLength(engine::Vector3Int size, int d) { return size[(d + 1) % 3] * size[(d + 2) % 3]; }

/// Largest mask any plane of the grid needs.
inline int MaxMaskLength(engine::Vector3Int size) {
    int a = MaskLength(size, 0), b = MaskLength(size, 1), c = MaskLength(size, 2);
    return a > b ? (a > c ? a : c) : (b > c ? b : c);
}

/// Upper bound of the quads of a grid: one per face position (every quad covers at least one).
inline long long MaxQuads(engine::Vector3Int size) {
    long long x = size.x, y = size.y, z = size.z;
    return 3 * x * y * z + x * y + y * z + z * x;
}

/// The cell at (x, y, z) of the input, index x + (y + z * Y) * X.
inline const TempBlock& Cell(std::span<const TempBlock> blocks, engine::Vector3Int size, int x, int y, int z) {
    return blocks[static_cast<size_t>(x + (y + z * size.y) * size.x)];
}

/// Writes the face mask of plane `p` of axis `d` into `mask` (MaskLength cells); every cell is written.
inline void BuildMask(std::span<const TempBlock> blocks, engine::Vector3Int size, int d, int p, TempBlock* mask) {
    const int u = (d + 1) % 3, v = (d + 2) % 3;
    const int su = size[u], sv = size[v];
    const int strides[3] = {1, size.x, size.x * size.y};
    const int su_stride = strides[u], sv_stride = strides[v], sd_stride = strides[d];
    const bool hasA = p >= 0, hasB = p + 1 < size[d];
    const TempBlock* base = blocks.data();
    int n = 0;
    for (int j = 0; j < sv; ++j) {
        // Offset of the cell (d: p, u: 0, v: j); only dereferenced for the layers that exist.
        const long long row = static_cast<long long>(p) * sd_stride + static_cast<long long>(j) * sv_stride;
        for (int i = 0; i < su; ++i, ++n) {
            const long long at = row + static_cast<long long>(i) * su_stride;
            const TempBlock* a = hasA ? base + at : nullptr;
            const TempBlock* b = hasB ? base + at + sd_stride : nullptr;
            const int aActive = a ? a->active : 0;
            const int bActive = b ? b->active : 0;
            if (aActive == bActive)
                mask[n] = TempBlock();
            else if (aActive)
                mask[n] = TempBlock(a->color, 0, -1);
            else
                mask[n] = TempBlock(b->color, 0, 1);
        }
    }
}

/// Merges the mask of plane `p` of axis `d` greedily (widest first, then as tall as the full width allows) and
/// calls emit(bottomLeft, topLeft, topRight, bottomRight, face) for each rectangle. The mask is consumed.
template <class Emit>
void Merge(engine::Vector3Int size, int d, int p, TempBlock* mask, Emit&& emit) {
    const int u = (d + 1) % 3, v = (d + 2) % 3;
    const int su = size[u], sv = size[v];
    const float q = static_cast<float>(p + 1);
    int n = 0;
    for (int j = 0; j < sv; ++j) {
        for (int i = 0; i < su;) {
            const TempBlock face = mask[n];
            if (face.normal == 0) {
                ++i;
                ++n;
                continue;
            }
            int w = 1;
            while (i + w < su && mask[n + w] == face) ++w;
            int h = 1;
            for (; j + h < sv; ++h) {
                const TempBlock* row = mask + n + h * su;
                bool full = true;
                for (int k = 0; k < w; ++k)
                    if (!(row[k] == face)) {
                        full = false;
                        break;
                    }
                if (!full) break;
            }
            engine::Vector3 x;
            x[d] = q;
            x[u] = static_cast<float>(i);
            x[v] = static_cast<float>(j);
            const engine::Vector3 bottomLeft = x - engine::Vector3(0.5f, 0.5f, 0.5f);
            engine::Vector3 du, dv;
            du[u] = static_cast<float>(w);
            dv[v] = static_cast<float>(h);
            emit(bottomLeft, bottomLeft + du, bottomLeft + du + dv, bottomLeft + dv, face);
            for (int l = 0; l < h; ++l) {
                TempBlock* row = mask + n + l * su;
                for (int k = 0; k < w; ++k) row[k] = TempBlock();
            }
            i += w;
            n += w;
        }
    }
}

}  // namespace Shardel::GreedyFaces
