#pragma once
// The bomb blast of thrown bombs, mines, the steerable rocket and the flag-capture bullets: it triggers its
// damage volume, removes Shardel voxels around it and sets off the bombs and mines of the registry's
// `buildings` within its radius. A timed bomb explodes `triggerDelay` seconds after it starts; a contact bomb
// at every collision. Explode does not destroy the bomb: callers that want it gone remove it themselves.
//
// Chain reaction: the registry entries within the radius that carry a bomb are collected before any of them
// goes off, and each is set off only while it is still listed. An exploding bomb takes itself out of the list
// first, so every bomb of a chain explodes exactly once and none is skipped, whatever order the nested blasts
// change the list in; a mine that has burst is never burst again. Destroyed entries leave the list at the end.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}
class BombSphereScript;

namespace Shardel {

/// The bomb blast.
class Demo_Bomb : public engine::Behaviour<Demo_Bomb> {
public:
    float radius = 0;       ///< blast radius, metres
    float force = 0;        ///< strength handed to the voxel removal
    float overrideMax = 0;  ///< distance override of the voxel removal; -1 is the voxel object's own maximum
    float triggerDelay = 0; ///< seconds from start to the timed blast
    engine::Ref<engine::ParticleSystem> particle;     ///< the blast effect, may be absent
    bool isItTriggerExploded = false;                 ///< true: explodes on contact; false: after triggerDelay
    engine::Ref<BombSphereScript> bombsphereScript;   ///< the damage volume, may be absent

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// The blast: the volume's Boom, the effect, the Shardel removal, then the chain reaction.
    void Explode();

private:
    void ChainReaction();
};

}  // namespace Shardel
