#pragma once
// The jobs of the three fragmenters. Each first drops the listed cells that are empty in its copy of the grid
// (see FilterRemoved); what remains are the voxels the removal really took.
//
//   SingleFragmenterJob  one box around every remaining voxel.
//   SphereFragmenterJob  at most n chunks: each picks a random remaining voxel c and a radius r in
//                        [sphereMin, sphereMax), and takes the still-listed cells c + (dx, dy, dz) with
//                        0 <= dx, dy, dz <= r and dx² + dy² + dz² <= r (the radius, not its square) inside the grid;
//                        its box is (r + 1)³ cells from c.
//   VoxelFragmenterJob   round(cover · n) random remaining cells (halves to even), as positions.
// Radii are read in [0, kMaxChunkRadius]: a chunk reaches only √r cells along an axis while its box holds (r + 1)³.
// Threading: Execute runs on one worker over the fragmenter's own buffers.

#include <cstdint>

#include "engine/math/Vector3Int.h"
#include "voxel/jobs/quarrix/NativeMemory.h"
#include "voxel/jobs/quarrix/RemovedVoxelList.h"
#include "voxel/jobs/quarrix/Voxel.h"

namespace Quarrix {

/// Largest chunk radius a sphere job uses, in cells.
inline constexpr int kMaxChunkRadius = 64;

struct SingleFragmenterJob {
    NativeArray<int>* removedVoxels = nullptr;
    const NativeArray<Data::Voxel>* voxels = nullptr;
    NativeArray<Data::Voxel>* outputFragments = nullptr;
    NativeArray<engine::Vector3Int>* outputLengths = nullptr;
    engine::Vector3Int indexLength;
    RemovedVoxelList* list = nullptr;  ///< scratch

    void Execute();
};

struct SphereFragmenterJob {
    NativeArray<int>* removedVoxels = nullptr;
    const NativeArray<Data::Voxel>* voxels = nullptr;
    NativeArray<Data::Voxel>* outputFragments = nullptr;
    NativeArray<engine::Vector3Int>* outputLengths = nullptr;
    uint32_t seed = 0;
    int sphereMin = 5;
    int sphereMax = 10;
    float fragmentCover = 0.5f;  ///< copied in, not read
    engine::Vector3Int indexLength;
    RemovedVoxelList* list = nullptr;

    void Execute();
};

struct VoxelFragmenterJob {
    NativeArray<int>* removedVoxels = nullptr;
    const NativeArray<Data::Voxel>* voxels = nullptr;
    NativeArray<engine::Vector3Int>* outputVoxels = nullptr;
    uint32_t seed = 0;
    float cover = 0.5f;
    engine::Vector3Int indexLength;
    RemovedVoxelList* list = nullptr;

    void Execute();
    /// `cover` limited to 0..1, a value that is not a number counting as 1.
    static float ClampCover(float cover);
    /// How many of n voxels a cover takes: cover · n to the nearest integer, halves to even.
    static int CountFor(float cover, int n);
};

}  // namespace Quarrix
