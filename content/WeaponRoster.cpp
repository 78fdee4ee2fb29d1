#include "content/WeaponRoster.h"

#include <string>

#include "content/Shapes.h"
#include "content/UiKit.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Binding.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "weapons/BombScript.h"
#include "weapons/BombSphereScript.h"
#include "weapons/BulletBehaviour.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/Demo_Bomb.h"
#include "weapons/Demo_Weapon.h"
#include "weapons/HammerController.h"
#include "weapons/ShootBehaviour.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerRig.h"
#include "world/player/ThirdPlayerViewWeapons.h"

namespace content {

using namespace engine;
using ui::Place;

namespace {

const Color kHudButton(0.22f, 0.3f, 0.5f, 0.85f);
const Color kFire(0.75f, 0.2f, 0.15f, 0.8f);

// The rifle: 60 bullets a magazine at 5 shots a second. 40 m/s moves a bullet 0.8 m per physics step, less
// than its trigger's width plus a building wall's voxel (0.3 + 0.5 m), so it cannot step over a wall.
constexpr int kAkSpeed = 40;
constexpr float kAkDamage = 10;
constexpr int kAkMagazine = 60;
constexpr float kBulletRadius = 0.15f;
// The bomb: thrown at 18 m/s under gravity, bursting on the first collider it touches.
constexpr int kTntSpeed = 18;
constexpr int kTntMagazine = 10;
constexpr float kTntRadius = 2.5f;  // metres
constexpr float kTntDamage = 60;
// The hammer: one swing every 0.5 s whose short-lived projectile flies 8 m/s from the head.
constexpr float kSwingCycle = 0.5f;
constexpr int kSwingSpeed = 8;
constexpr float kSwingLife = 0.25f;  // seconds
constexpr int kSwings = 1000000;     // nothing refills the hammer's "bullets"

/// A player projectile template: a trigger sphere on a body, its damage volume first (so that the collider
/// struck is listed before the blast), then what sets the blast off. The volume spares the player unless
/// `bomb`.
SceneObject* ProjectileTemplate(const char* name, float radius, bool gravity, bool bomb, Color color) {
    SceneObject* p = SceneManager::TemplateScene().CreateObject(name);
    p->tag = "typical_bullet";
    p->AddComponent<SphereCollider>()->SetRadius(radius);
    p->GetComponent<SphereCollider>()->SetTrigger(true);
    auto* body = p->AddComponent<Rigidbody>();
    body->SetUseGravity(gravity);
    body->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    p->AddComponent<BombSphereScript>()->isItBomb = bomb;
    BoxShape(p, "Look", Vector3::zero, Vector3::one * (radius * 1.4f), color);
    return p;
}

SceneObject* Bullet(const char* name, float radius, float life, Color color) {
    SceneObject* p = ProjectileTemplate(name, radius, false, false, color);
    auto* hit = p->AddComponent<BulletBehaviour>();
    hit->bombsphereScript = p->GetComponent<BombSphereScript>();
    hit->time_until_destroy = life;
    return p;
}

SceneObject* BombTemplate() {
    SceneObject* p = ProjectileTemplate("TntBomb", 0.25f, true, true, Color(0.8f, 0.1f, 0.1f));
    auto* blast = p->AddComponent<Shardel::Demo_Bomb>();
    blast->isItTriggerExploded = true;
    blast->radius = kTntRadius;
    blast->force = 1;
    blast->overrideMax = -1;
    blast->bombsphereScript = p->GetComponent<BombSphereScript>();
    p->AddComponent<BombScript>()->Demo_bomb_script = blast;
    return p;
}

/// A gun of the roster below `tools`, inactive, with its muzzle `muzzleZ` ahead (outside the player's capsule
/// in both views), aiming through the camera's centre.
ShootBehaviour* Gun(SceneObject* tools, const char* name, float muzzleZ, const PlayerRig& rig) {
    SceneObject* o = SceneObject::Create(name, &tools->transform);
    SceneObject* muzzle = SceneObject::Create("Muzzle", &o->transform);
    muzzle->transform.SetLocalPosition({0, 0, muzzleZ});
    auto* gun = o->AddComponent<ShootBehaviour>();
    gun->bulletExit = muzzle;
    gun->fpsCam = rig.renderCamera;
    o->SetActive(false);
    return gun;
}

void ArmHammer(SceneObject* hammer, const PlayerRig& rig) {
    SceneObject* head = hammer->transform.Find("Head") ? &hammer->transform.Find("Head")->Owner() : hammer;
    SceneObject* thrown = SceneManager::TemplateScene().CreateObject("ThrownHammer");
    BoxShape(thrown, "Handle", {0, 0, 0.05f}, {0.05f, 0.05f, 0.45f}, Color(0.55f, 0.4f, 0.25f));
    BoxShape(thrown, "Head", {0, 0, 0.27f}, {0.24f, 0.11f, 0.11f}, Color(0.45f, 0.45f, 0.5f));
    thrown->AddComponent<BoxCollider>()->SetSize({0.24f, 0.12f, 0.5f});
    thrown->AddComponent<Rigidbody>()->SetMass(2);

    auto* swing = hammer->AddComponent<Demo_Weapon>();
    swing->mainCamera = rig.renderCamera;
    swing->isHitable = true;
    swing->fireCycle = kSwingCycle;
    swing->isThrowable = true;
    swing->throwingTemplate = thrown;
    swing->throwingForce = 14;
    swing->throwingTorque = 6;
    auto* strike = hammer->AddComponent<HammerController>();
    strike->projectile = Bullet("HammerStrike", 0.3f, kSwingLife, Color(1, 1, 1, 0.2f));
    strike->projectile->GetComponent<BombSphereScript>()->_damage = 25;
    strike->bulletExit = head;
    strike->speed = kSwingSpeed;
    strike->_damage = 25;
    strike->magazineStorage = strike->numberOfBullets = kSwings;
}

}  // namespace

WeaponRoster BuildWeaponRoster(const PlayerRig& rig, MobsController* registry, SceneObject* hud) {
    WeaponRoster roster;
    ChoosingWeapon* weapons = rig.weapons;
    SceneObject* hammer = weapons->basic_weapon.Get();
    SceneObject* tools = hammer ? &hammer->transform.Parent()->Owner() : nullptr;
    if (!tools) return roster;
    weapons->_mobs_controller = registry;
    ArmHammer(hammer, rig);

    roster.ak = Gun(tools, "ak", 0.7f, rig);
    BoxShape(&roster.ak->Owner(), "Body", {0, 0, 0.2f}, {0.08f, 0.14f, 0.6f}, Color(0.2f, 0.2f, 0.22f));
    BoxShape(&roster.ak->Owner(), "Stock", {0, -0.08f, -0.1f}, {0.07f, 0.12f, 0.2f}, Color(0.5f, 0.3f, 0.15f));
    roster.ak->projectile = Bullet("AkBullet", kBulletRadius, 2, Color(1, 0.85f, 0.3f));
    roster.ak->speed = kAkSpeed;
    roster.ak->_damage = kAkDamage;
    roster.ak->magazineStorage = roster.ak->numberOfBullets = kAkMagazine;

    roster.tnt = Gun(tools, "tnt", 0.6f, rig);
    BoxShape(&roster.tnt->Owner(), "Stick", {0, 0, 0.1f}, {0.12f, 0.12f, 0.3f}, Color(0.8f, 0.1f, 0.1f));
    roster.tnt->projectile = BombTemplate();
    roster.tnt->speed = kTntSpeed;
    roster.tnt->_damage = kTntDamage;
    roster.tnt->magazineStorage = roster.tnt->numberOfBullets = kTntMagazine;
    roster.tnt->ak_shootCycle = 0.6f;

    // One roster: the rig's hammer and builder first, then the guns; the gravity gun joins after them.
    weapons->weapons.emplace_back(&roster.ak->Owner());
    weapons->weapons.emplace_back(&roster.tnt->Owner());
    if (auto* placement = rig.player->GetComponent<ThirdPlayerViewWeapons>())
        placement->weapons_to_switch_rot.emplace_back(&roster.ak->Owner());

    // The HUD: fire left of the jump button above the get-in and door buttons, the throw button and the bullet
    // counter above it, the weapon button and bar at the top.
    Button* fire = ui::MakeButton(hud, "FireButton", Place::Centred({1, 0}, {150, 150}, {-300, 320}), "FIRE", kFire, 26);
    fire->onPress.Add(Bind(weapons, &ChoosingWeapon::Hit_Weapon));
    fire->onRelease.Add(Bind(weapons, &ChoosingWeapon::StopHitting));
    roster.fireButton = &fire->Owner();
    Button* toss = ui::MakeButton(hud, "ThrowButton", Place::Centred({1, 0}, {100, 60}, {-300, 440}), "THROW",
                                  kHudButton, 20);
    toss->onClick.Add(Bind(weapons, &ChoosingWeapon::Throw_Weapon));

    Text* counter = ui::MakeLabel(hud, "BulletsCounter", Place::Centred({1, 0}, {120, 40}, {-420, 440}), "", 26);
    counter->raycastTarget = false;
    roster.ak->bullets_counter = counter;
    roster.tnt->bullets_counter = counter;
    weapons->bullets_counter_textObj = &counter->Owner();
    counter->Owner().SetActive(false);

    // The weapon button returns to the last weapon (after the gravity gun); its icon is the current weapon's.
    Button* weaponButton = ui::MakeButton(hud, "WeaponButton", Place::Centred({0.5f, 1}, {110, 70}, {-250, -50}), "",
                                          kHudButton);
    weaponButton->onClick.Add(Bind(weapons, &ChoosingWeapon::Turn_Cur_Weapon_After_GravityWeapon, 1));
    // The weapon bar picks a weapon by name.
    SceneObject* bar = ui::MakeElement(hud, "WeaponsBar", Place::Centred({0.5f, 1}, {380, 70}, {40, -50}));
    float x = -125;
    for (const char* name : {"ak", "tnt", "hammer"}) {
        Text* icon = ui::MakeLabel(&weaponButton->Owner(), std::string(name) + "_image", Place::Fill(), name, 26);
        icon->raycastTarget = false;
        icon->Owner().SetActive(std::string(name) == "hammer");
        weapons->weapons_images.emplace_back(&icon->Owner());
        Button* pick = ui::MakeButton(bar, std::string(name) + "Button", Place::Centred({0.5f, 0.5f}, {115, 60}, {x, 0}),
                                      name, kHudButton, 22);
        pick->onClick.Add([target = Ref<ChoosingWeapon>(weapons), weapon = std::string(name)] {
            if (ChoosingWeapon* w = target.Get()) w->Switch_Cur_Weapon(weapon);
        });
        x += 125;
    }
    return roster;
}

}  // namespace content
