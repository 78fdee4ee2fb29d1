/*
 * Gives a fragmenter job its own copies of the grid and the removed list, and frees them once the
 * job has ended.
 */
#include "voxel/jobs/quarrix/FragmenterBase.h"

#include "engine/core/Log.h"

namespace Quarrix {

FragmenterBase::FragmenterBase(const Data::VoxelData& data) : size(data.length) {
    voxels.assign(data.voxels.size(), Data::Voxel::emptyVoxel);
}

bool FragmenterBase::CopyInput(const Data::VoxelData& data, const NativeArray<int>& removed) {
    if (dataDisposed) return false;
    // A running job reads the voxels and trims the list in place, so it must end before either is
    // overwritten.
    handle.Complete();
    if (data.voxels.size() != voxels.size()) {
        engine::Log::Error("Fragmenter made for {0} cells was given a grid of {1}", static_cast<int>(voxels.size()),
                           static_cast<int>(data.voxels.size()));
        return false;
    }
    std::copy(data.voxels.begin(), data.voxels.end(), voxels.begin());
    removedVoxels.assign(removed.begin(), removed.end());
    return true;
}

void FragmenterBase::DisposeAll() {
    // Freeing the buffers under a running job would leave it with dangling pointers.
    handle.Complete();
    Release(removedVoxels);
    Release(voxels);
    list = RemovedVoxelList();
    ReleaseOutputs();
}

}  // namespace Quarrix
