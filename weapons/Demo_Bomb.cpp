/*
 * Sets off the blast and passes it on to neighbouring bombs by recursion: ChainReaction calls
 * Explode or ExplodeRightNow on others, and each Explode runs its own ChainReaction over the same
 * registry list. The shared `buildings` list doubles as the record of which bombs are still to go
 * off.
 */
#include "weapons/Demo_Bomb.h"

#include <algorithm>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "weapons/BlastSupport.h"
#include "weapons/BombSphereScript.h"
#include "weapons/MineScript.h"
#include "world/player/MobsController.h"

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;

namespace Shardel {

void Demo_Bomb::Start() {
    if (!isItTriggerExploded) StartCoroutine(weapons::CallAfter(triggerDelay, [this] { Explode(); }));
}

void Demo_Bomb::OnCollisionEnter(const engine::Collision&) {
    if (isItTriggerExploded) Explode();
}

// The effect reference is dropped once handed over, so a contact bomb that collides again repeats
// the damage and voxel removal without it.
void Demo_Bomb::Explode() {
    if (BombSphereScript* volume = bombsphereScript.Get()) volume->Boom();
    weapons::PlayDetached(particle.Get());
    particle.Reset();
    weapons::ShardelRemovalAround(GetTransform().Position(), radius, force, overrideMax);
    ChainReaction();
}

void Demo_Bomb::ChainReaction() {
    MobsController* registry = engine::FindObjectOfType<MobsController>();
    if (!registry) return;
    MobsController::List& buildings = registry->buildings;
    SceneObject& self = Owner();
    // Must come before any neighbour is set off: two bombs in range of each other would otherwise
    // trigger one another without end.
    std::erase_if(buildings, [&](const Ref<SceneObject>& r) { return r.Get() == &self; });

    const Vector3 centre = GetTransform().Position();
    std::vector<Ref<SceneObject>> reached;
    for (const Ref<SceneObject>& entry : buildings) {
        SceneObject* o = entry.Get();
        if (!o || !o->GetComponent<Demo_Bomb>()) continue;
        // The limit is exclusive: with radius 5, a bomb at 4.9 is reached and one at exactly 5 is
        // not.
        if (Vector3::Distance(o->transform.Position(), centre) >= radius) continue;
        if (std::none_of(reached.begin(), reached.end(), [&](const auto& r) { return r.Get() == o; }))
            reached.emplace_back(o);
    }
    // Walks the copy because nested blasts erase from `buildings`, which would invalidate an
    // iteration over it.
    for (const Ref<SceneObject>& ref : reached) {
        SceneObject* o = ref.Get();
        if (!o) continue;
        // A nested blast of this chain has already set it off.
        if (std::none_of(buildings.begin(), buildings.end(), [&](const auto& r) { return r.Get() == o; })) continue;
        if (auto* mine = o->GetComponent<MineScript>()) {
            if (!mine->isBursted) mine->ExplodeRightNow();
        } else if (auto* bomb = o->GetComponent<Demo_Bomb>()) {
            bomb->Explode();
        }
    }
    std::erase_if(buildings, [](const Ref<SceneObject>& r) { return r.IsNone(); });
}

}  // namespace Shardel
