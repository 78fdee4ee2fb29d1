#pragma once
// What the three fragmenters share: the copies of the grid and of the removed list, the job handle and the
// scratch list. Each fragmenter is made for one grid and serves one removal at a time.
// Threading: main thread; the job runs on one worker over these buffers, which the main thread reads only after
// completing it.

#include "engine/jobs/JobHandle.h"
#include "voxel/jobs/quarrix/IFragmenter.h"
#include "voxel/jobs/quarrix/RemovedVoxelList.h"
#include "voxel/jobs/quarrix/VoxelJob.h"

namespace Quarrix {

class FragmenterBase : public VoxelJob, public IFragmenter {
public:
    bool IsFinished() const override { return handle.IsCompleted(); }
    void Dispose() override { VoxelJob::Dispose(); }
    void DisposeAll() override;

    engine::JobHandle handle;
    NativeArray<int> removedVoxels;    ///< copy of the removal's list
    NativeArray<Data::Voxel> voxels;   ///< copy of the grid, lx·ly·lz cells

protected:
    /// Buffers for `data`'s size; the voxel copy starts zero-filled.
    explicit FragmenterBase(const Data::VoxelData& data);
    /// Waits for a previous job and copies the grid and the list; false (logged) after Dispose or for a grid of
    /// another size.
    bool CopyInput(const Data::VoxelData& data, const NativeArray<int>& removed);
    /// Releases the outputs of the concrete fragmenter.
    virtual void ReleaseOutputs() = 0;

    engine::Vector3Int size;
    RemovedVoxelList list;
};

}  // namespace Quarrix
