#pragma once
// VoxelFragment mode: a random share of the removed voxels, each to be spawned as a one-voxel object.
// Threading: see FragmenterBase.

#include "voxel/jobs/quarrix/FragmenterBase.h"
#include "voxel/jobs/quarrix/FragmenterJobs.h"

namespace Quarrix {

class VoxelFragmenter : public FragmenterBase {
public:
    explicit VoxelFragmenter(const Data::VoxelData& data);
    ~VoxelFragmenter() override;

    /// Needs a VoxelFragmenterData; the seed is drawn from the global random source.
    bool StartFragmenting(const Data::VoxelData& data, const NativeArray<int>& removed,
                          const FragmenterSettings& settings) override;
    /// No grid; `positions` gets the chosen cells.
    FragmentGrids CreateFragments(const Data::VoxelData& data, std::vector<engine::Vector3>& positions) override;
    bool UseVoxelFragments() const override { return true; }

    /// Three ints to three floats.
    static engine::Vector3 Int3ToVec3(engine::Vector3Int v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    }

    VoxelFragmenterJob fragmenterJob;
    NativeArray<engine::Vector3Int> outputFragments;  ///< chosen cells

private:
    void ReleaseOutputs() override { Release(outputFragments); }
};

}  // namespace Quarrix
