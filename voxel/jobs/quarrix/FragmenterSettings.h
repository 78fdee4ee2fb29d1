#pragma once
// The settings records handed to a fragmenter with a removal: none, a sphere record or a voxel record.
// Threading: plain values.

#include <variant>

namespace Quarrix {

/// Chunk radii of the sphere fragmenter, in cells.
struct SphereFragmenterData {
    int minSphereRadius = 5;     ///< cells, included
    int maxSphereRadius = 10;    ///< cells, excluded
    float fragmentCover = 0.5f;  ///< carried to the fragmenter, read by nothing
};

/// Share of removed voxels the voxel fragmenter turns into one-voxel fragments.
struct VoxelFragmenterData {
    float cover = 0.5f;  ///< 0..1
};

/// A settings record or none.
using FragmenterSettings = std::variant<std::monostate, SphereFragmenterData, VoxelFragmenterData>;

}  // namespace Quarrix
