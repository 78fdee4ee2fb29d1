// The projectile guns: cadence, magazine and reload, projectile set-up by tag, the gun's own velocity, the aim
// through the camera, the distance setter, the hammer's swing and throw and the laser's impact projectiles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WeaponsTest.h"
#include "creatures/SeteveGrabFlagAkBulletSetter.h"
#include "creatures/SteveGrabFlagAKBulletScript.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "weapons/BombSphereScript.h"
#include "weapons/Demo_Weapon.h"
#include "weapons/HammerController.h"
#include "weapons/MineScript.h"
#include "weapons/ShootBehaviour.h"
#include "weapons/ShootingHandDistanceSetter.h"
#include "weapons/lasergunAdditionalScript.h"

namespace vs::test {
namespace {

using engine::SceneObject;
using engine::Vector3;

class Guns : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        bullet = ProjectileTemplate("Bullet", "typical_bullet");
        gun = MakeGun("Gun", bullet);
        gunObject = &gun->Owner();
        muzzle = gun->bulletExit.Get();
        gun->speed = 50;
        gun->_damage = 12;
    }

    /// The copies of `name` now in the scene, oldest first.
    static std::vector<SceneObject*> Copies(const std::string& name) {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine::AllLoadedObjects(true))
            if (o->name == name + "(Clone)") out.push_back(o);
        return out;
    }
    static Vector3 VelocityOf(SceneObject& o) { return o.GetComponent<engine::Rigidbody>()->Velocity(); }
    /// Runs frames of `dt` until `seconds` of game time passed; returns the most shots fired in one frame.
    int HoldFire(float seconds, float dt) {
        int most = 0;
        for (float t = 0; t < seconds - 1e-4f; t += dt) {
            const size_t before = Copies("Bullet").size();
            engine::Engine::Frame(dt);
            most = std::max(most, static_cast<int>(Copies("Bullet").size() - before));
        }
        return most;
    }

    SceneObject* bullet = nullptr;
    SceneObject* gunObject = nullptr;
    SceneObject* muzzle = nullptr;
    ShootBehaviour* gun = nullptr;
};

// A held gun taken in hand fires one cycle later, then every 0.2 s (5 shots a second) whatever the frame rate,
// never more than one shot a frame, and the counter follows the magazine.
TEST_F(Guns, FiresEveryCycleWhileHeld) {
    auto* label = SceneObject::Create("Counter")->AddComponent<engine::Text>();
    gun->bullets_counter = label;
    gun->TurnOnWeapon();
    gun->StartShooting();
    EXPECT_EQ(HoldFire(0.19f, 0.01f), 0);
    EXPECT_TRUE(Copies("Bullet").empty()) << "the first shot waits one cycle";
    HoldFire(0.81f, 1.0f / 60);
    EXPECT_EQ(Copies("Bullet").size(), 5u);
    EXPECT_EQ(gun->numberOfBullets, 25);
    EXPECT_EQ(label->text, "25");

    EXPECT_EQ(HoldFire(1.5f, 0.3f), 1) << "a long frame fires at most one shot";
    gun->StopShooting();
    const size_t fired = Copies("Bullet").size();
    HoldFire(1, 0.02f);
    EXPECT_EQ(Copies("Bullet").size(), fired);
}

// The magazine runs dry and the gun stops; no shot leaves while a reload runs, and the reload takes 2 s.
TEST_F(Guns, EmptyMagazineAndReload) {
    gun->numberOfBullets = 2;
    gun->bullet_storage = 10;
    gun->StartShooting();
    HoldFire(2, 0.02f);
    EXPECT_EQ(Copies("Bullet").size(), 2u);
    gun->StartReloading();
    EXPECT_TRUE(gun->isReloading);
    HoldFire(1.98f, 0.02f);
    EXPECT_TRUE(gun->isReloading);
    EXPECT_EQ(Copies("Bullet").size(), 2u);
    HoldFire(0.02f, 0.02f);
    EXPECT_FALSE(gun->isReloading);
    EXPECT_EQ(gun->numberOfBullets, 10);
    EXPECT_EQ(gun->bullet_storage, 0);
}

struct ReloadCase {
    int bullets, storage, magazine;
    int expectedBullets, expectedStorage;
};

class Reload : public Guns, public testing::WithParamInterface<ReloadCase> {};

// The refill takes what the magazine lacks from the reserve, or the whole reserve when it holds less.
TEST_P(Reload, RefillsFromTheReserve) {
    const ReloadCase c = GetParam();
    gun->numberOfBullets = c.bullets;
    gun->bullet_storage = c.storage;
    gun->magazineStorage = c.magazine;
    gun->StartReloading();
    HoldFire(2, 0.02f);
    EXPECT_EQ(gun->numberOfBullets, c.expectedBullets);
    EXPECT_EQ(gun->bullet_storage, c.expectedStorage);
}

INSTANTIATE_TEST_SUITE_P(, Reload,
                         testing::Values(ReloadCase{5, 10, 30, 15, 0}, ReloadCase{0, 100, 30, 30, 70},
                                         ReloadCase{0, 12, 30, 12, 0}, ReloadCase{0, 30, 30, 30, 0},
                                         ReloadCase{20, 50, 30, 30, 40}, ReloadCase{29, 0, 30, 29, 0},
                                         ReloadCase{30, 5, 30, 30, 5}));

// Each projectile is set up by its tag: a bullet takes the gun's damage, a mine faces the gun, a flag-capture
// bullet is handed to the gun's setter (when the gun has one); any other tag is left as it is.
TEST_F(Guns, ProjectileSetUpByTag) {
    SceneObject* mine = ProjectileTemplate("Mine", "mine_bullet");
    mine->AddComponent<MineScript>();
    SceneObject* flag = ProjectileTemplate("Flag", "steve_grab_flag_bullet");
    flag->AddComponent<SteveGrabFlagAKBulletScript>();
    SceneObject* plain = ProjectileTemplate("Plain", "Untagged");

    auto fire = [&](SceneObject* projectile) {
        gun->projectile = projectile;
        gun->nextTimeToShoot = 0;
        gun->Shoot();
        return Copies(projectile->name).back();
    };
    EXPECT_FLOAT_EQ(fire(bullet)->GetComponent<BombSphereScript>()->_damage, 12);

    SceneObject* m = fire(mine);
    EXPECT_EQ(m->GetComponent<MineScript>()->obj_to_look_at.Get(), gunObject);
    EXPECT_FLOAT_EQ(m->GetComponent<BombSphereScript>()->_damage, 10) << "only plain bullets take the damage";

    auto* unset = fire(flag)->GetComponent<SteveGrabFlagAKBulletScript>();
    EXPECT_FLOAT_EQ(unset->bullet_damage, 10) << "a gun without a setter leaves the bullet at its defaults";
    EXPECT_FALSE(unset->bot_shooted_this_bullet);
    SceneObject* shooter = SceneObject::Create("Bot");
    gunObject->AddComponent<SeteveGrabFlagAkBulletSetter>()->bot_main = shooter;
    auto* set = fire(flag)->GetComponent<SteveGrabFlagAKBulletScript>();
    EXPECT_FLOAT_EQ(set->bullet_damage, 12);
    EXPECT_EQ(set->bot_shooted_this_bullet.Get(), shooter);

    EXPECT_FLOAT_EQ(fire(plain)->GetComponent<BombSphereScript>()->_damage, 10);
}

// A gun standing still fires at exactly its speed along the muzzle; a moving gun adds its own velocity. A frame
// without time, or a gun taken back in hand somewhere else, never gives a spurious velocity.
TEST_F(Guns, ShotsCarryTheShootersVelocity) {
    gun->StartShooting();
    engine::Engine::Frame(0.02f);
    SceneObject* still = Copies("Bullet").back();
    EXPECT_TRUE(VelocityOf(*still) == Vector3(0, 0, 50)) << engine::ToString(VelocityOf(*still));

    const Vector3 run(3, 0, 4);
    for (int i = 0; i < 10; ++i) {
        gunObject->transform.SetPosition(gunObject->transform.Position() + run * 0.02f);
        engine::Engine::Frame(0.02f);
    }
    SceneObject* moving = Copies("Bullet").back();
    EXPECT_TRUE(VelocityOf(*moving) == Vector3(0, 0, 50) + run) << engine::ToString(VelocityOf(*moving));

    engine::Time::SetTimeScale(0);
    engine::Engine::Frame(0.02f);
    EXPECT_TRUE(gun->vel_through_movement == run) << "no elapsed time: the estimate stays";
    engine::Time::SetTimeScale(1);

    gunObject->SetActive(false);
    gunObject->transform.SetPosition({500, 0, 0});
    gunObject->SetActive(true);
    engine::Engine::Frame(0.02f);
    EXPECT_TRUE(gun->vel_through_movement == Vector3::zero) << engine::ToString(gun->vel_through_movement);
}

// Aimed through a camera the shot goes toward the hit point; at the sky, or at another projectile's volume,
// toward the point 100 units along the view ray.
TEST_F(Guns, AimThroughTheCamera) {
    SceneObject* eye = SceneObject::Create("Eye");
    eye->transform.SetPosition({0, 1, 0});
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->SetAspect(1);
    gun->fpsCam = cam;
    muzzle->transform.SetParent(nullptr);
    muzzle->transform.SetPosition({0.5f, 0.5f, 0});
    const engine::Ray view = cam->ViewportPointToRay(Vector3(0.5f, 0.5f, 0));
    auto direction = [&] {
        gun->nextTimeToShoot = 0;
        gun->Shoot();
        return VelocityOf(*Copies("Bullet").back()).Normalized();
    };
    const Vector3 sky = view.GetPoint(100);
    EXPECT_TRUE(direction() == (sky - muzzle->transform.Position()).Normalized());

    SceneObject* other = ProjectileTemplate("Other", "typical_bullet");
    SceneObject* inTheWay = engine::Instantiate(*other, Vector3(0, 1, 5), engine::Quaternion::identity);
    inTheWay->GetComponent<engine::Rigidbody>()->SetKinematic(true);
    EXPECT_TRUE(direction() == (sky - muzzle->transform.Position()).Normalized()) << "projectiles are not targets";
    engine::DestroyImmediate(inTheWay);

    SceneObject* wall = Solid("Wall", {0, 1, 20});
    wall->GetComponent<engine::BoxCollider>()->SetSize({10, 10, 1});
    const Vector3 hit(0, 1, 19.5f);
    EXPECT_TRUE(direction() == (hit - muzzle->transform.Position()).Normalized());
}

// The spread shot scatters by up to half the speed per axis around the muzzle's aim on twice the cycle; the
// tank shot spends no bullets and waits its own cycle.
TEST_F(Guns, SpreadAndTankShots) {
    for (int i = 0; i < 20; ++i) {
        gun->nextTimeToShoot = 0;
        gun->ShootWithSpread();
        const Vector3 off = VelocityOf(*Copies("Bullet").back()) / 50.0f - Vector3::forward;
        EXPECT_LE(std::max({std::fabs(off.x), std::fabs(off.y), std::fabs(off.z)}), 0.5f + 1e-5f);
        EXPECT_NEAR(gun->nextTimeToShoot, engine::Time::GameTime() + 0.4, 1e-5);
    }
    EXPECT_EQ(gun->numberOfBullets, 10);

    gun->nextTimeToShoot = 0;
    gun->ShootTank();
    gun->ShootTank();
    EXPECT_EQ(Copies("Bullet").size(), 21u) << "the second tank shot waits fireCycle";
    EXPECT_EQ(gun->numberOfBullets, 10);
    EXPECT_TRUE(VelocityOf(*Copies("Bullet").back()) == Vector3(0, 0, 50));
    EXPECT_FLOAT_EQ(Copies("Bullet").back()->GetComponent<BombSphereScript>()->_damage, 12);
}

// The projectile speed follows the distance aimed at, in whole metres within 60..250; a miss keeps it.
TEST_F(Guns, DistanceSetterFollowsTheTarget) {
    SceneObject* hand = SceneObject::Create("Hand");
    auto* setter = hand->AddComponent<ShootingHandDistanceSetter>();
    setter->shoot_point = &hand->transform;
    setter->shoot_beh_script = gun;
    SceneObject* wall = Solid("Wall");
    wall->GetComponent<engine::BoxCollider>()->SetSize({10, 10, 1});
    const std::pair<float, int> cases[] = {{20, 60}, {100.9f, 100}, {180, 180}, {400, 250}};
    for (auto [distance, speed] : cases) {
        wall->transform.SetPosition({0, 0, distance + 0.5f});
        engine::Engine::Frame(0.02f);
        EXPECT_EQ(gun->speed, speed) << distance;
    }
    wall->transform.SetPosition({0, 0, 2000});
    engine::Engine::Frame(0.02f);
    EXPECT_EQ(gun->speed, 250) << "nothing within 1000 units: the speed stays";
}

// Each swing fires one of the head's projectiles; once they are spent a swing only animates. A throw hides the
// hammer for one cycle and holds back swinging meanwhile.
TEST_F(Guns, HammerSwingsAndThrow) {
    SceneObject* hammerObject = SceneObject::Create("hammer");
    hammerObject->AddComponent<engine::MeshRenderer>();
    SceneObject* head = SceneObject::Create("Head", &hammerObject->transform);
    auto* headRenderer = head->AddComponent<engine::MeshRenderer>();
    auto* hammer = hammerObject->AddComponent<Demo_Weapon>();
    hammer->isHitable = true;
    hammer->isThrowable = true;
    hammer->fireCycle = 0.5f;
    SceneObject* thrown = engine::SceneManager::TemplateScene().CreateObject("Thrown");
    thrown->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
    hammer->throwingTemplate = thrown;
    hammer->throwingForce = 8;
    auto* swing = hammerObject->AddComponent<HammerController>();
    swing->projectile = bullet;
    swing->numberOfBullets = 3;

    hammer->StartHitting();
    HoldFire(3, 0.02f);
    EXPECT_EQ(Copies("Bullet").size(), 3u) << "swings at 0.5, 1.0 and 1.5 s spend the 3 bullets";
    EXPECT_EQ(swing->numberOfBullets, 0);
    hammer->StopHitting();

    hammer->Throw_Weapon();
    ASSERT_EQ(Copies("Thrown").size(), 1u);
    EXPECT_TRUE(VelocityOf(*Copies("Thrown")[0]) == Vector3(0, 0, 8)) << "no camera: along the hammer";
    EXPECT_FALSE(headRenderer->Enabled());
    hammer->Throw_Weapon();
    EXPECT_EQ(Copies("Thrown").size(), 1u) << "one throw per cycle";
    HoldFire(0.48f, 0.02f);
    EXPECT_FALSE(headRenderer->Enabled());
    HoldFire(0.04f, 0.02f);
    EXPECT_TRUE(headRenderer->Enabled());
}

// The laser's impact projectiles come one per cycle for as long as it fires: the count is tested, never spent.
TEST_F(Guns, LaserImpactsNeverRunOut) {
    auto* impacts = SceneObject::Create("Impacts")->AddComponent<lasergunAdditionalScript>();
    impacts->projectile = bullet;
    impacts->numberOfBullets = 1;
    impacts->speed = 20;
    for (int frame = 0; frame < 600; ++frame) {
        impacts->Shoot({3, 0, 0});
        engine::Engine::Frame(0.02f);
    }
    EXPECT_EQ(Copies("Bullet").size(), 60u);
    EXPECT_EQ(impacts->numberOfBullets, 1);
    const Vector3 last = Copies("Bullet").back()->transform.Position();
    EXPECT_FLOAT_EQ(last.x, 3) << "impacts appear at the point given and fly along the muzzle";
    EXPECT_FLOAT_EQ(last.y, 0);
}

}  // namespace
}  // namespace vs::test
