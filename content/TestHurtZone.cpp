/*
 * On each physics step, finds the player by tag and deals damage when it enters the box or when
 * the next hit falls due.
 */
#include "content/TestHurtZone.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/math/Bounds.h"
#include "world/player/PlayerManager.h"

namespace content {

using namespace engine;

void TestHurtZone::FixedUpdate() {
    SceneObject* player = FindWithTag("Player");
    auto* manager = player ? player->GetComponent<PlayerManager>() : nullptr;
    if (!manager) return;
    const Bounds box(GetTransform().Position(), size);
    const bool now = box.Contains(player->transform.Position());
    // Entering hits at once, even if nextHit from an earlier stay still lies ahead.
    if (now && (!inside || Time::Reached(nextHit))) {
        manager->Hitted(damage);
        nextHit = Time::GameTime() + interval;
    }
    inside = now;
}

}  // namespace content
