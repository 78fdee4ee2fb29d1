#pragma once
// Small fragments resist part of the hits and are pushed away by every hit.
// Threading: main thread.

#include "voxel/quarrix/VoxModification.h"

namespace Quarrix {

class Mod_SmallFragment : public engine::Behaviour<Mod_SmallFragment, VoxModification> {
public:
    int thresholdVoxelCount = 10;       ///< fewer active voxels than this at start: a small fragment
    float destructionPercentage = 0.5f; ///< share of requests a small fragment accepts
    float destructionForce = 10;        ///< metres per second of the push
    bool isSmallFragment = false;       ///< decided at start

    void Start() override;
    void OnDestroy() override;
    void OnShardel(DynamicVoxelObj* sender, VoxDestructionEventArgs& args);

private:
    engine::RuntimeOnly<engine::EventToken> listening;
};

}  // namespace Quarrix
