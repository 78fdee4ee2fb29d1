/*
 * Copies a cached grid into a new record whose arrays can change without touching the source.
 */
#include "voxel/jobs/quarrix/CachedVoxelData.h"

namespace Quarrix {

CachedVoxelData CachedVoxelData::GetCopy() const {
    CachedVoxelData copy;
    copy.voxels.reserve(voxels.size());
    for (const Data::Voxel& v : voxels) copy.voxels.push_back(v.CreateCopy());
    copy.palette = palette;
    copy.length = length;
    return copy;
}

}  // namespace Quarrix
