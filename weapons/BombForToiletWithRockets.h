#pragma once
// The rocket bomb fired by the rocket-toilet creature. What it strikes takes its damage directly; its blast
// only removes Shardel voxels, pushes bodies and hurts the invisible boat carrier; then the bomb is gone. It
// explodes once: a contact after the blast, or the timer, does nothing more.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace Shardel {

/// On the rocket bomb.
class BombForToiletWithRockets : public engine::Behaviour<BombForToiletWithRockets> {
public:
    float radius = 0;        ///< blast radius, metres
    float force = 0;         ///< Shardel strength and push impulse
    float overrideMax = 0;   ///< distance override of the Shardel removal (-1: the object's own)
    float triggerDelay = 0;  ///< seconds from start to the timed blast
    engine::Ref<engine::ParticleSystem> particle;  ///< the blast effect, may be absent
    bool isItTriggerExploded = false;  ///< false: a timed bomb
    float _damage = 10;                ///< damage of a direct hit and to the boat carrier; the creature sets it

    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Explode();
};

}  // namespace Shardel
