#pragma once
// SphereBasedFragments mode: many chunks, each grown from a randomly chosen removed voxel.
// Threading: see FragmenterBase.

#include "voxel/jobs/quarrix/FragmenterBase.h"
#include "voxel/jobs/quarrix/FragmenterJobs.h"

namespace Quarrix {

class SphereFragmenter : public FragmenterBase {
public:
    explicit SphereFragmenter(const Data::VoxelData& data);
    ~SphereFragmenter() override;

    /// Needs a SphereFragmenterData; the seed is drawn from the global random source.
    bool StartFragmenting(const Data::VoxelData& data, const NativeArray<int>& removed,
                          const FragmenterSettings& settings) override;
    /// One grid per chunk, or none when the job found no voxel.
    FragmentGrids CreateFragments(const Data::VoxelData& data, std::vector<engine::Vector3>& positions) override;
    bool UseVoxelFragments() const override { return false; }

    SphereFragmenterJob fragmenterJob;
    NativeArray<Data::Voxel> outputFragments;
    NativeArray<engine::Vector3Int> outputLengths;

private:
    void ReleaseOutputs() override;
};

}  // namespace Quarrix
