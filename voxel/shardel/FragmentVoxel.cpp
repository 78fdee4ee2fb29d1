/*
 * Converts a grid voxel into a list entry, scaling its colour from 0..1 to 0..255.
 */
#include "voxel/shardel/FragmentVoxel.h"

#include "voxel/shardel/Voxel.h"

namespace Shardel {

FragmentVoxel FragmentVoxel::FromGrid(engine::Vector3Int cell, const Voxel& voxel) {
    // A channel of 0.5 becomes 127.5, unrounded; the voxel's own alpha is not read.
    return FragmentVoxel(engine::Vector3(static_cast<float>(cell.x), static_cast<float>(cell.y),
                                         static_cast<float>(cell.z)),
                         engine::Vector3::zero,
                         engine::Color(voxel.color.r * 255.0f, voxel.color.g * 255.0f, voxel.color.b * 255.0f, 255.0f));
}

}  // namespace Shardel
