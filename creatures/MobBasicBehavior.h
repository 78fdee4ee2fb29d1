#pragma once
// A creature's brain: side flags, health, the wake state and the flags tools set. This holds what the player,
// the registry, the weapons and the tools read and write; chasing, target choice and attacks grow here.

#include <vector>

#include "creatures/CreatureType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class MobsController;

/// On every creature's root object; its presence marks a creature.
class MobBasicBehavior : public engine::Behaviour<MobBasicBehavior> {
public:
    CreatureType creatureType = CreatureType::Unspecified;
    engine::Ref<MobsController> _mobs_controller_obj;  ///< the scene registry
    engine::Ref<engine::SceneObject> _player;          ///< the player's root object
    bool _isActive = false;       ///< awake: chases and attacks
    bool _isStop = false;         ///< frozen (being merged); behaves as asleep
    engine::Ref<engine::SceneObject> _follow_aim;       ///< the chase target
    engine::Ref<engine::SceneObject> _main_attack_aim;  ///< the attack target the attachments hit
    std::vector<engine::Ref<engine::SceneObject>> _attack_aims;  ///< opponents in reach
    float _attack_radius = 15;   ///< attack distance, units
    float correct = 0;           ///< reach as a target, units
    bool _is_attacking = false;  ///< an attack runs
    float _attack_force = 0;     ///< damage per hit
    float _health = 100;         ///< hit points; 0 or below is dead
    float _speed = 0;            ///< units per second
    bool isItNextbot = false;
    bool isItEnemy = false;
    bool isItAlly = false;
    bool isGrabbedWithGravityGun = false;  ///< carried by the gravity gun or a balloon
    bool isBalooned = false;               ///< a balloon is tied to it
    bool isVirused = false;                ///< the syringe's virus swapped its side

    /// Takes the wake state from the registry.
    void Start() override;

    /// Removes the creature from its side list of the registry and destroys it.
    void Death();
    /// Forgets every target and stops attacking.
    void StopBehaviorInViruseChange();
    /// Wakes the creature and the scene.
    void Hitted();
    void SetBalooned(bool on) { isBalooned = on; }
};
