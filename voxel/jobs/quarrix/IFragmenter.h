#pragma once
// How a voxel object reaches its fragmenter (SingleFragmenter, SphereFragmenter or VoxelFragmenter).
// Threading: main thread.

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "voxel/jobs/quarrix/FragmenterSettings.h"
#include "voxel/jobs/quarrix/VoxelData.h"

namespace Quarrix {

/// Grids made from removed voxels; each grid and its palette belong to the caller.
using FragmentGrids = std::vector<std::unique_ptr<Data::VoxelData>>;

class IFragmenter {
public:
    virtual ~IFragmenter() = default;
    /// Copies the grid's voxels and the list of removed cells, then schedules the job. False (logged) when the
    /// settings record is of the wrong kind for this fragmenter; nothing is scheduled then.
    virtual bool StartFragmenting(const Data::VoxelData& data, const NativeArray<int>& removed,
                                  const FragmenterSettings& settings) = 0;
    virtual bool IsFinished() const = 0;
    /// Completes the job and converts its output: grids with their minimum cells in `positions`, or no grid
    /// (and, for one-voxel fragments, only positions).
    virtual FragmentGrids CreateFragments(const Data::VoxelData& data, std::vector<engine::Vector3>& positions) = 0;
    /// True when the output is cell positions without grids.
    virtual bool UseVoxelFragments() const = 0;
    virtual void Dispose() = 0;
};

}  // namespace Quarrix
