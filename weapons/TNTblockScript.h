#pragma once
// The TNT block of the builders: its blast removes voxels of both engines, pushes every body in its radius
// (harder the nearer it is) and hurts what is there like the barrel does; then the block is gone. A block
// explodes once, however many times its owner reports its voxels low in the frame it goes.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On the TNT block.
class TNTblockScript : public engine::Behaviour<TNTblockScript> {
public:
    float radius = 10;              ///< blast radius, metres
    float force = 0;                ///< Shardel strength, push impulse (N·s·m) and Quarrix sphere radius (cells)
    float overrideMax = 0;          ///< distance override of the Shardel removal (-1: the object's own)
    float _explosion_force = 0;     ///< force handed to body parts
    float _damage = 0;              ///< damage of the blast
    engine::Ref<engine::SceneObject> explosion;  ///< template of the blast effect

    /// The blast. Called by the block's owner when its voxels drop below 80 %.
    void Boom();
};
