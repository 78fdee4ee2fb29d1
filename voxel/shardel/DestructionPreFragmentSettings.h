#pragma once
// Pre-computed fragment settings (scene data, shared by reference).

namespace Shardel {

/// How pre-computed fragments are chosen and computed.
struct DestructionPreFragmentSettings {
    bool useJobFragmentation = true;  ///< the fragments nearest a hit are chosen by a worker job
    float fragSphereRadiusMin = 2;    ///< smallest sphere radius of the run-time computation, voxel units
    float fragSphereRadiusMax = 5;    ///< largest sphere radius
};

}  // namespace Shardel
