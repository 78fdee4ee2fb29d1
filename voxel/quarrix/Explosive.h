#pragma once
// The blast of bombs, mines, bullets, rockets and barrels against Quarrix voxel objects: a sphere (or cube) of
// `explosionForce` cells removed around the component in every DynamicVoxelObj with a collider within
// `explosionRadius`. A bomb (isItBomb) explodes by itself once, in the first frame after `explosionDelay` seconds
// from its start; callers may still call Explode whenever they like.
// Threading: main thread.

#include "engine/core/Component.h"
#include "voxel/jobs/quarrix/DestructionData.h"

namespace Quarrix {

class Explosive : public engine::Behaviour<Explosive> {
public:
    float explosionDelay = 0;      ///< seconds from start until a bomb explodes by itself
    double explosionTime = 0;      ///< game time of that explosion, set at start
    float explosionRadius = 10;    ///< world units of the overlap query
    float explosionForce = 20;     ///< cells: sphere radius or cube half edge of the removal
    DestructionData::DestructionType destructionType = DestructionData::DestructionType::Sphere;
    bool isItBomb = true;          ///< explode by itself once explosionTime has passed

    void Start() override;
    void Update() override;
    /// Removes voxels around the component in every DynamicVoxelObj within explosionRadius.
    void Explode();

    /// True once the bomb exploded by itself.
    bool HasExploded() const { return exploded; }

private:
    bool exploded = false;
};

}  // namespace Quarrix
