/*
 * Runs once at creation; an empty list or a missing first collider ends it, while other missing
 * entries are skipped.
 */
#include "world/props/IgnoreColissions.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void IgnoreColissions::Awake() {
    if (_allColliders.empty()) return;
    engine::Collider* first = _allColliders.front().Get();
    if (!first) return;
    for (auto& entry : _allColliders)
        if (engine::Collider* c = entry.Get()) engine::Physics::IgnoreCollision(*c, *first);
}
