// The damage volume: who it lists on entering and leaving, and what its Boom does to each kind of target.
#include <gtest/gtest.h>

#include "WeaponsTest.h"
#include "weapons/BombScript.h"
#include "weapons/BombSphereScript.h"
#include "weapons/BulletBehaviour.h"
#include "weapons/Demo_Bomb.h"
#include "weapons/barrel.h"

namespace vs::test {
namespace {

using engine::SceneObject;

class DamageVolume : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        SceneObject* holder = SceneObject::Create("Volume");
        holder->AddComponent<engine::SphereCollider>()->SetTrigger(true);
        volume = holder->AddComponent<BombSphereScript>();
        volume->_damage = 10;
    }
    BombSphereScript* volume = nullptr;
};

struct BoomCase {
    TargetKind kind;
    bool isItBomb;
    float expectedLoss;  // health the target loses at one Boom with _damage 10
};

class BoomTargets : public DamageVolume, public testing::WithParamInterface<BoomCase> {};

// Every kind that entered is hit once per Boom through its own damage entry; the player only by a bomb volume.
TEST_P(BoomTargets, EachKindTakesTheVolumesDamage) {
    const BoomCase c = GetParam();
    volume->isItBomb = c.isItBomb;
    SceneObject* target = Target(c.kind);
    const float before = Health(*target);
    volume->OnTriggerEnter(ColliderOf(*target));
    volume->Boom();
    EXPECT_FLOAT_EQ(before - Health(*target), c.expectedLoss);
    volume->Boom();
    EXPECT_FLOAT_EQ(before - Health(*target), 2 * c.expectedLoss) << "the lists are not emptied by a Boom";
}

INSTANTIATE_TEST_SUITE_P(
    , BoomTargets,
    testing::Values(BoomCase{TargetKind::BodyPart, true, 10}, BoomCase{TargetKind::Nextbot, true, 10},
                    BoomCase{TargetKind::Vehicle, true, 10}, BoomCase{TargetKind::Boat, true, 10},
                    BoomCase{TargetKind::Bot, true, 10}, BoomCase{TargetKind::Player, true, 10},
                    BoomCase{TargetKind::Player, false, 0}, BoomCase{TargetKind::BodyPart, false, 10},
                    BoomCase{TargetKind::Vehicle, false, 10}),
    [](const testing::TestParamInfo<BoomCase>& param) {
        return std::string(ToString(param.param.kind)) + (param.param.isItBomb ? "_Bomb" : "_NotBomb");
    });

// Leaving takes body parts, the player, vehicles and bots out again; nextbot-marked creatures and boats stay.
TEST_F(DamageVolume, WhoStaysListedAfterLeaving) {
    const TargetKind kinds[] = {TargetKind::BodyPart, TargetKind::Nextbot, TargetKind::Player,
                                TargetKind::Vehicle,  TargetKind::Boat,    TargetKind::Bot};
    std::vector<SceneObject*> targets;
    std::vector<float> before;
    for (TargetKind k : kinds) {
        targets.push_back(Target(k));
        before.push_back(Health(*targets.back()));
        volume->OnTriggerEnter(ColliderOf(*targets.back()));
        volume->OnTriggerExit(ColliderOf(*targets.back()));
    }
    EXPECT_FALSE(volume->isPlayerNear);
    EXPECT_FALSE(volume->Player);
    volume->Boom();
    for (size_t i = 0; i < targets.size(); ++i) {
        const bool stays = kinds[i] == TargetKind::Nextbot || kinds[i] == TargetKind::Boat;
        EXPECT_FLOAT_EQ(before[i] - Health(*targets[i]), stays ? 10 : 0) << ToString(kinds[i]);
    }
}

// The first kind that applies decides: a body part that is also nextbot-marked is listed once, as a part, and an
// object entering twice is listed once.
TEST_F(DamageVolume, FirstKindDecidesAndEntriesAreUnique) {
    SceneObject* part = Target(TargetKind::BodyPart);
    part->AddComponent<NextbotScript>();
    volume->OnTriggerEnter(ColliderOf(*part));
    volume->OnTriggerEnter(ColliderOf(*part));
    EXPECT_EQ(volume->bodyParts.size(), 1u);
    EXPECT_TRUE(volume->nextbotsBodies.empty());

    // Without isItBomb the player falls through to the later rows: a player object that is also a vehicle is
    // listed as one.
    volume->isItBomb = false;
    SceneObject* player = Target(TargetKind::Player);
    player->AddComponent<VehicleHealthManager>();
    volume->OnTriggerEnter(ColliderOf(*player));
    EXPECT_EQ(volume->vehicles.size(), 1u);
    EXPECT_FALSE(volume->isPlayerNear);
}

// Listed objects that were destroyed are skipped; the rest still take their damage.
TEST_F(DamageVolume, DestroyedEntriesAreSkipped) {
    SceneObject* gone = Target(TargetKind::Vehicle);
    SceneObject* kept = Target(TargetKind::Vehicle, {3, 0, 0});
    volume->OnTriggerEnter(ColliderOf(*gone));
    volume->OnTriggerEnter(ColliderOf(*kept));
    engine::DestroyImmediate(gone);
    volume->Boom();
    EXPECT_FLOAT_EQ(kept->GetComponent<VehicleHealthManager>()->health, 90);
}

// A vehicle that the blast destroys leaves the registry and shows its wreck in its place.
TEST_F(DamageVolume, VehicleAtZeroBecomesItsWreck) {
    SceneObject* car = Target(TargetKind::Vehicle, {4, 0, 1});
    SceneObject* wreck = SceneObject::Create("Wreck", &car->transform);
    wreck->SetActive(false);
    auto* health = car->GetComponent<VehicleHealthManager>();
    health->bursted_vehicle = wreck;
    health->health = 10;
    registry->vehicles.emplace_back(car);
    volume->OnTriggerEnter(ColliderOf(*car));
    volume->Boom();
    EXPECT_TRUE(car->IsBeingDestroyed()) << "damage of exactly the remaining health destroys the vehicle";
    EXPECT_TRUE(registry->vehicles.empty());
    EXPECT_TRUE(wreck->ActiveSelf());
    EXPECT_EQ(wreck->transform.Parent(), nullptr);
    Step();
    EXPECT_TRUE(wreck->transform.Position() == engine::Vector3(4, 0, 1));
}

// A barrel is damaged the moment it enters any volume, whether or not the volume ever explodes: three contacts
// of 25 set off a barrel of 75, and it goes off once.
TEST_F(DamageVolume, BarrelTakesDamageOnEntering) {
    SceneObject* drum = Solid("Barrel");
    auto* b = drum->AddComponent<Shardel::barrel>();
    b->isItTriggerExploded = true;
    volume->_damage = 25;
    volume->OnTriggerEnter(ColliderOf(*drum));
    volume->OnTriggerEnter(ColliderOf(*drum));
    EXPECT_FLOAT_EQ(b->bomb_health, 25);
    EXPECT_FALSE(b->isExploded);
    volume->OnTriggerEnter(ColliderOf(*drum));
    EXPECT_TRUE(b->isExploded);
    EXPECT_TRUE(drum->IsBeingDestroyed());
}

// A projectile or thrown bomb that touches several colliders in the step it hits blows up once: its removal
// takes effect only at the end of the frame, and the later contacts of that step find it already gone off.
TEST_F(DamageVolume, ProjectilesAndBombsBlowUpOnce) {
    SceneObject* car = Target(TargetKind::Vehicle);
    volume->vehicles.emplace_back(car);
    SceneObject* ground = Solid("Ground", {0, -1, 0});
    SceneObject* post = Solid("Post", {1, 0, 0});

    auto* bullet = volume->Owner().AddComponent<BulletBehaviour>();
    bullet->bombsphereScript = volume;
    bullet->OnTriggerEnter(ColliderOf(*ground));
    bullet->OnTriggerEnter(ColliderOf(*post));
    EXPECT_FLOAT_EQ(Health(*car), 90);
    EXPECT_TRUE(volume->Owner().IsBeingDestroyed());

    SceneObject* thrown = SceneObject::Create("Bomb");
    auto* bombVolume = thrown->AddComponent<BombSphereScript>();
    bombVolume->vehicles.emplace_back(car);
    auto* blast = thrown->AddComponent<Shardel::Demo_Bomb>();
    blast->isItTriggerExploded = true;
    blast->bombsphereScript = bombVolume;
    auto* fuse = thrown->AddComponent<BombScript>();
    fuse->Demo_bomb_script = blast;
    fuse->OnTriggerEnter(ColliderOf(*ground));
    fuse->OnTriggerEnter(ColliderOf(*post));
    EXPECT_FLOAT_EQ(Health(*car), 80);
    EXPECT_TRUE(thrown->IsBeingDestroyed());
}

}  // namespace
}  // namespace vs::test
