#pragma once
// The explosive barrel: it explodes when its health runs out, when a collision's impulse per physics step is
// over its limit, or (timed barrels) `triggerDelay` seconds after it starts. The blast removes Shardel voxels,
// sets off its own Quarrix explosive and hurts body parts, nextbot-marked creatures, the player (directly,
// without the player's guards) and vehicles within its radius, once per collider; then the barrel is gone.
//
// A barrel explodes once: every path tests and sets `isExploded`, so damage arriving from several volumes or
// colliders in one frame, before the destruction takes effect, cannot set off a second blast.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace Shardel {

/// On an explosive barrel.
class barrel : public engine::Behaviour<barrel> {
public:
    float radius = 0;              ///< blast radius, metres
    float force = 0;               ///< strength handed to the voxel removal
    float overrideMax = 0;         ///< distance override of the voxel removal (-1: the object's own)
    float _explosion_force = 50;   ///< force handed to body parts
    float _damage = 50;            ///< damage of the blast
    float triggerDelay = 0;        ///< seconds from start to the timed blast
    engine::Ref<engine::ParticleSystem> particle;  ///< the blast effect, may be absent
    bool isItTriggerExploded = false;  ///< false: a timed barrel
    float MinImpulsToExplode = 300;    ///< impulse per physics step (N) above which a collision sets it off
    bool isExploded = false;           ///< the barrel has exploded
    float bomb_health = 75;            ///< the barrel explodes at 0 or below

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    /// Takes `damage` from the barrel's health; at 0 or below it explodes.
    void Damage(float damage);

private:
    void Explode();
};

}  // namespace Shardel
