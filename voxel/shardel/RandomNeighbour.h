#pragma once
// The random face-neighbour step of the removal walks and the nanite walk, and the colour of voxels being eaten
// by nanites.
// Threading: main thread only (draws from the global random source).

#include "engine/core/Random.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3Int.h"
#include "voxel/shardel/VoxelData.h"

namespace Shardel {

/// The colour nanites paint the voxels they are about to eat.
inline constexpr engine::Color kPureGreen(0, 1, 0, 1);

/// True when the sum of the squared differences of the four channels from pure green is below 1e-10.
inline bool IsPureGreen(const Voxel& v) {
    const float dr = v.color.r - kPureGreen.r, dg = v.color.g - kPureGreen.g, db = v.color.b - kPureGreen.b,
                da = v.color.a - kPureGreen.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

/// A random active face neighbour of `voxel` that `accept(voxel)` takes, or -1: the start direction a is drawn
/// from 0..5 (axis a mod 3, negative for a >= 3) and the six directions a, a + 1, ... are each tried once.
template <class Accept>
int RandomNeighbour(const VoxelData& data, int voxel, Accept&& accept) {
    if (voxel < 0 || voxel >= data.Length()) return -1;
    const engine::Vector3Int cell = data.Cell(voxel);
    const int start = engine::Random::Range(0, 6);
    for (int t = 0; t < 6; ++t) {
        const int dir = (start + t) % 6;
        engine::Vector3Int n = cell;
        n[dir % 3] += dir >= 3 ? -1 : 1;
        if (!data.Contains(n.x, n.y, n.z)) continue;
        const int index = data.Index(n.x, n.y, n.z);
        if (index < 0 || index >= data.Length() || !data[index].active) continue;
        if (accept(data[index])) return index;
    }
    return -1;
}

}  // namespace Shardel
