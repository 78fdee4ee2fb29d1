#pragma once
// SingleFragment mode: one fragment holding every removed voxel.
// Threading: see FragmenterBase.

#include "voxel/jobs/quarrix/FragmenterBase.h"
#include "voxel/jobs/quarrix/FragmenterJobs.h"

namespace Quarrix {

class SingleFragmenter : public FragmenterBase {
public:
    explicit SingleFragmenter(const Data::VoxelData& data);
    ~SingleFragmenter() override;

    /// Ignores the settings record.
    bool StartFragmenting(const Data::VoxelData& data, const NativeArray<int>& removed,
                          const FragmenterSettings& settings) override;
    /// One grid when the job found voxels, else none.
    FragmentGrids CreateFragments(const Data::VoxelData& data, std::vector<engine::Vector3>& positions) override;
    bool UseVoxelFragments() const override { return false; }

    SingleFragmenterJob fragmenterJob;
    NativeArray<Data::Voxel> outputFragments;
    NativeArray<engine::Vector3Int> outputLengths;

private:
    void ReleaseOutputs() override;
};

}  // namespace Quarrix
