/*
 * Keeps a creature's wake state and side lists in step with the scene registry. A hit wakes both
 * the creature and the registry, and creatures that start afterwards copy that state. Without a
 * registry, the creature's own state still changes and the shared part is skipped.
 */
#include "creatures/MobBasicBehavior.h"

#include <algorithm>

#include "engine/core/Objects.h"
#include "world/player/MobsController.h"

using engine::Ref;
using engine::SceneObject;

namespace {

bool Listed(const std::vector<Ref<SceneObject>>& list, const SceneObject* o) {
    return std::any_of(list.begin(), list.end(), [o](const Ref<SceneObject>& r) { return r.Get() == o; });
}

void Unlist(std::vector<Ref<SceneObject>>& list, const SceneObject* o) {
    std::erase_if(list, [o](const Ref<SceneObject>& r) { return r.Get() == o; });
}

}  // namespace

void MobBasicBehavior::Start() {
    if (MobsController* registry = _mobs_controller_obj.Get()) _isActive = registry->isSmthActive;
}

void MobBasicBehavior::Death() {
    SceneObject* self = &Owner();
    if (MobsController* registry = _mobs_controller_obj.Get()) {
        // The nextbot flag takes precedence over the side flags, so a creature with several set
        // leaves just the first matching list.
        if (isItNextbot) {
            Unlist(registry->nextbots, self);
        } else if (isItEnemy) {
            Unlist(registry->enemies, self);
        } else if (isItAlly) {
            Unlist(registry->allies, self);
        } else {
            // With no flag set, the side is unknown and both side lists are searched.
            if (Listed(registry->enemies, self)) Unlist(registry->enemies, self);
            if (Listed(registry->allies, self)) Unlist(registry->allies, self);
        }
    }
    engine::Destroy(self);
}

// Leaves the side flags and registry lists untouched; only targets and the attack state are reset.
void MobBasicBehavior::StopBehaviorInViruseChange() {
    _attack_aims.clear();
    _follow_aim.Reset();
    _main_attack_aim.Reset();
    _is_attacking = false;
}

void MobBasicBehavior::Hitted() {
    _isActive = true;
    if (MobsController* registry = _mobs_controller_obj.Get()) registry->isSmthActive = true;
}
