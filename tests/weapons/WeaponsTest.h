#pragma once
// Fixture for the weapons tests: a fresh engine with an empty preference store, a seeded random source, the
// scene registry, and builders of the damageable things that blasts and volumes act on.

#include <string>

#include "creatures/MobBasicBehavior.h"
#include "creatures/NextbotScript.h"
#include "creatures/PartOfBodyScript.h"
#include "creatures/SteveBotHealthManager.h"
#include "engine/core/Objects.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"
#include "weapons/BombSphereScript.h"
#include "weapons/ShootBehaviour.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerManager.h"
#include "world/props/BoatScript.h"
#include "world/vehicles/VehicleHealthManager.h"

namespace vs::test {

/// The damageable kinds a blast can reach.
enum class TargetKind { BodyPart, Nextbot, Player, Vehicle, Boat, Bot };

inline const char* ToString(TargetKind k) {
    switch (k) {
        case TargetKind::BodyPart: return "BodyPart";
        case TargetKind::Nextbot: return "Nextbot";
        case TargetKind::Player: return "Player";
        case TargetKind::Vehicle: return "Vehicle";
        case TargetKind::Boat: return "Boat";
        case TargetKind::Bot: return "Bot";
    }
    return "?";
}

class WeaponsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Prefs::DeleteAll();
        engine::Random::InitState(7);
        registry = engine::SceneObject::Create("MobsController")->AddComponent<MobsController>();
    }
    void TearDown() override {
        engine::Prefs::DeleteAll();
        EngineTest::TearDown();
    }

    /// An object at `position` with a 1 m box collider.
    static engine::SceneObject* Solid(const std::string& name, engine::Vector3 position = {}) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->transform.SetPosition(position);
        o->AddComponent<engine::BoxCollider>();
        return o;
    }

    /// A damageable thing of `kind` with its collider on the object that carries its damage entry. A body part
    /// belongs to a creature root; a boat carries a seated player of its own.
    engine::SceneObject* Target(TargetKind kind, engine::Vector3 position = {}) {
        engine::SceneObject* o = Solid(ToString(kind), position);
        switch (kind) {
            case TargetKind::BodyPart: {
                engine::SceneObject* creature = engine::SceneObject::Create("Creature");
                creature->AddComponent<MobBasicBehavior>()->_mobs_controller_obj = registry;
                auto* part = o->AddComponent<PartOfBodyScript>();
                part->BodyHolderObj = creature;
                part->_body_part_health = 1000;
                break;
            }
            case TargetKind::Nextbot:
                o->AddComponent<MobBasicBehavior>()->isItNextbot = true;
                o->AddComponent<NextbotScript>();
                break;
            case TargetKind::Player: o->AddComponent<PlayerManager>(); break;
            case TargetKind::Vehicle: o->AddComponent<VehicleHealthManager>(); break;
            case TargetKind::Boat: {
                engine::SceneObject* rider = engine::SceneObject::Create("Rider");
                rider->AddComponent<PlayerManager>();
                o->AddComponent<BoatScript>()->player = rider;
                break;
            }
            case TargetKind::Bot: o->AddComponent<SteveBotHealthManager>(); break;
        }
        return o;
    }

    /// The health that damage to `target` (made by Target) lowers.
    static float Health(engine::SceneObject& target) {
        if (auto* part = target.GetComponent<PartOfBodyScript>())
            return part->BodyHolderObj->GetComponent<MobBasicBehavior>()->_health;
        if (auto* mob = target.GetComponent<MobBasicBehavior>()) return mob->_health;
        if (auto* player = target.GetComponent<PlayerManager>()) return player->_health;
        if (auto* vehicle = target.GetComponent<VehicleHealthManager>()) return vehicle->health;
        if (auto* boat = target.GetComponent<BoatScript>()) return boat->player->GetComponent<PlayerManager>()->_health;
        if (auto* bot = target.GetComponent<SteveBotHealthManager>()) return bot->health;
        return 0;
    }

    static engine::Collider& ColliderOf(engine::SceneObject& o) { return *o.GetComponent<engine::Collider>(); }

    /// A projectile template: a trigger sphere on a body without gravity, with a damage volume.
    static engine::SceneObject* ProjectileTemplate(const std::string& name, const std::string& tag) {
        engine::SceneObject* p = engine::SceneManager::TemplateScene().CreateObject(name);
        p->tag = tag;
        p->AddComponent<engine::SphereCollider>()->SetTrigger(true);
        p->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        p->AddComponent<BombSphereScript>();
        return p;
    }
    /// A gun firing `projectile` from a muzzle 1 m ahead of its object.
    static ShootBehaviour* MakeGun(const std::string& name, engine::SceneObject* projectile,
                                   engine::Transform* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent);
        engine::SceneObject* muzzle = engine::SceneObject::Create("Muzzle", &o->transform);
        muzzle->transform.SetLocalPosition({0, 0, 1});
        auto* gun = o->AddComponent<ShootBehaviour>();
        gun->projectile = projectile;
        gun->bulletExit = muzzle;
        return gun;
    }

    MobsController* registry = nullptr;
};

}  // namespace vs::test
