#pragma once
// The contact fuse of a thrown bomb: when the bomb's trigger volume enters a collider it explodes, unless the
// collider belongs to a voxel object with no voxel in reach of the bomb; then it tries again each time the
// volume leaves a collider. The bomb explodes once and is destroyed.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Shardel {
class Demo_Bomb;
}

/// On a thrown bomb.
class BombScript : public engine::Behaviour<BombScript> {
public:
    engine::Ref<Shardel::Demo_Bomb> Demo_bomb_script;  ///< the bomb's blast
    bool _noVoxelOnFirstContact = false;               ///< a voxel contact found nothing in reach

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Touch(engine::Collider& other);
};
