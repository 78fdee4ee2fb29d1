// Vehicle health to the wreck and out of the registry, a seated driver who takes no damage and gets out, and the
// crash damage of helicopters by speed, contact and who is aboard.
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "tests/world/vehicles/VehicleScene.h"
#include "voxel/shardel/VoxelObject.h"
#include "world/player/PlayerManager.h"
#include "world/vehicles/HelicopterHealth.h"

using namespace engine;

namespace {

// Adds a registry lookup to the vehicle scene. The scene's `Car` and `Helicopter` builders append
// to `registry->vehicles`, so a test can check that a burst takes the entry out again.
class VehicleHealthTest : public vs::test::VehicleScene {
protected:
    // Compares addresses only and never dereferences `o`, so it tells apart two vehicles with the
    // same name.
    static bool Listed(const MobsController::List& list, const SceneObject* o) {
        for (auto& r : list)
            if (r.Get() == o) return true;
        return false;
    }
};

// One row of the damage table. The hits are applied in order to a fresh car, and `health` is not
// read for rows that end in a wreck.
struct HitCase {
    const char* name;
    std::vector<float> hits;
    bool destroyed;
    float health;  ///< left when not destroyed
};

TEST_F(VehicleHealthTest, DamageUpToTheLastPointBurstsTheVehicleIntoItsWreck) {
    const HitCase cases[] = {
        {"exactly the health", {60, 40}, true, 0},
        {"one short", {60, 39}, false, 1},
        {"past it in one hit", {250}, true, 0},
        {"no damage", {0}, false, 100},
    };
    int n = 0;
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All the cars share one scene and the survivors stay in it, so each case moves 6 further
        // along z: 10, 16, 22, 28. The boxes are 4 long, which leaves a gap of 2 between
        // neighbours.
        SceneObject* car = Car(PlayerAt() + Vector3(10, 0, 10 + 6.0f * static_cast<float>(n++)));
        Ref<SceneObject> carRef = car;
        SceneObject* wreck = Part(car, "Wreck");
        // Taken before the first hit, because the wreck is still a child of the car here.
        // Detaching it must keep this world position.
        const Vector3 wreckAt = wreck->transform.Position();
        auto* health = car->GetComponent<VehicleHealthManager>();
        for (float hit : c.hits) health->VehicleHitted(hit);
        // These checks run before any frame is stepped: leaving the list, showing the wreck and
        // detaching it all have to happen within the hit itself.
        EXPECT_EQ(Listed(registry->vehicles, car), !c.destroyed);
        EXPECT_EQ(wreck->ActiveSelf(), c.destroyed);
        EXPECT_EQ(wreck->transform.Parent() == nullptr, c.destroyed);
        EXPECT_EQ(wreck->transform.Position(), wreckAt);
        if (!c.destroyed) {
            EXPECT_EQ(health->health, c.health);
        }
        Step();
        // Only the reference may be asked here, as `car` can be dangling after the step.
        EXPECT_EQ(carRef.IsNone(), c.destroyed);
        if (c.destroyed) {
            EXPECT_TRUE(wreck->ActiveInHierarchy());  // the wreck stays in the vehicle's place
        }
    }
}

TEST_F(VehicleHealthTest, DestroyedVehicleLeavesTheListItIsIn) {
    SceneObject* hostile = Car(PlayerAt() + Vector3(10, 0, 0));
    // `Car` has just appended this vehicle, so the last entry is the right one to drop. This has
    // to come before the next `Car` call.
    registry->vehicles.pop_back();
    registry->evil_cars.push_back(hostile);
    SceneObject* unlisted = Car(PlayerAt() + Vector3(-10, 0, 0));
    registry->vehicles.pop_back();
    SceneObject* kept = Car(PlayerAt() + Vector3(0, 0, 10));
    Ref<SceneObject> hostileRef = hostile, unlistedRef = unlisted;

    hostile->GetComponent<VehicleHealthManager>()->VehicleHitted(100);
    // In no list at all: the removal must cope with finding nothing and must leave the entry of
    // `kept` alone.
    unlisted->GetComponent<VehicleHealthManager>()->DestroyCar();
    EXPECT_TRUE(registry->evil_cars.empty());
    ASSERT_EQ(registry->vehicles.size(), 1u);
    EXPECT_EQ(registry->vehicles[0].Get(), kept);
    Step();
    EXPECT_TRUE(hostileRef.IsNone());
    EXPECT_TRUE(unlistedRef.IsNone());
    // Set by hand so that the check below proves the flag was cleared, not that it was never set.
    registry->isSmthActive = true;
    Step(2);
    EXPECT_FALSE(registry->isSmthActive);  // no hostile entry is left to keep the map awake
}

TEST_F(VehicleHealthTest, SeatedDriverTakesNoDamageAndGetsOutWhenTheVehicleBursts) {
    SceneObject* car = Car(PlayerAt() + Vector3(3, 0, 0));
    Step();
    driving->GetInCar();
    auto* health = car->GetComponent<VehicleHealthManager>();
    ASSERT_EQ(health->GetPlayerInVehicle(), rig.player);
    health->VehicleHitted(30);
    EXPECT_EQ(rig.manager->_health, 100);
    EXPECT_EQ(health->health, 70);

    // A player still parented to the car would be destroyed along with it; this reference shows
    // after the step that he was not.
    Ref<SceneObject> player = rig.player;
    // 30 + 70 uses up exactly the 100 points the car started with.
    health->VehicleHitted(70);
    EXPECT_FALSE(driving->isInCar);
    EXPECT_EQ(rig.player->transform.Parent(), nullptr);
    EXPECT_TRUE(rig.player->ActiveSelf());
    EXPECT_EQ(rig.manager->_health, 100);
    Step();
    EXPECT_FALSE(player.IsNone());
    EXPECT_TRUE(onFootPanel->ActiveSelf());
}

// ---- Helicopter crashes ---------------------------------------------------------------------------------------

enum class Target { VoxelObject, VoxelChild, Plain };

struct CrashCase {
    const char* name;
    float speed;
    bool aboard;
    Target target;
    float vehicleHealth;  ///< VehicleHealthManager.health after the contact
    float ownHealth;      ///< HelicopterHealth.health after the contact
};

// Runs the crash table through `CrashCase`. The plain `TEST_F` cases below use the same fixture
// for its builders and never call `GetParam`.
class HelicopterCrashTest : public VehicleHealthTest, public ::testing::WithParamInterface<CrashCase> {
protected:
    // The helicopter is already active when `HelicopterHealth` is added, so its fields are filled
    // in afterwards. Both health components point at the same "Wreck" child.
    SceneObject* Aircraft() {
        SceneObject* heli = Helicopter(PlayerAt() + Vector3(3, 0, 0));
        auto* crash = heli->AddComponent<HelicopterHealth>();
        crash->player = rig.player;
        crash->bursted_helicopter_body = Part(heli, "Wreck");
        auto* body = heli->GetComponent<Rigidbody>();
        // The shared builder makes the body kinematic. These tests need one that moves by its
        // velocity, without gravity changing the speed they set.
        body->SetKinematic(false);
        body->SetUseGravity(false);
        return heli;
    }
    /// A collider to crash into: on a voxel object, on a child of one, or on a plain object.
    static Collider* Obstacle(Target target) {
        SceneObject* o = SceneObject::Create("Building");
        o->transform.SetPosition({40, 0, 40});
        if (target != Target::Plain) o->AddComponent<Shardel::VoxelObject>();
        // The collider then goes on the child while the `VoxelObject` stays on the parent, so a
        // lookup on the collider's own object alone would miss it.
        if (target == Target::VoxelChild) o = SceneObject::Create("Wall", &o->transform);
        return o->AddComponent<BoxCollider>();
    }
};

TEST_P(HelicopterCrashTest, FastContactWithAVoxelObjectDamagesByWhoIsAboard) {
    const CrashCase& c = GetParam();
    SceneObject* heli = Aircraft();
    Step();
    if (c.aboard) driving->GetInCar();
    // Set last, with no frame stepped before the contact, so the damage is worked out from exactly
    // this speed.
    heli->GetComponent<Rigidbody>()->SetVelocity({0, 0, c.speed});
    Collider* obstacle = Obstacle(c.target);
    auto* crash = heli->GetComponent<HelicopterHealth>();
    crash->OnTriggerEnter(*obstacle);
    EXPECT_FLOAT_EQ(heli->GetComponent<VehicleHealthManager>()->health, c.vehicleHealth);
    EXPECT_FLOAT_EQ(crash->health, c.ownHealth);
    EXPECT_EQ(rig.manager->_health, 100);
}

// At speed 20 a manned aircraft loses 20 * 0.2 = 4 from the vehicle's health, leaving 96; an empty
// one loses 20 * 0.4 = 8 from its own, leaving 92. The row names become part of the test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelicopterCrashTest,
    ::testing::Values(
        CrashCase{"slow_aboard", 8, true, Target::VoxelObject, 100, 100},
        CrashCase{"slow_empty", 8, false, Target::VoxelObject, 100, 100},
        CrashCase{"fast_aboard_hurts_the_vehicle", 20, true, Target::VoxelObject, 100 - 20 * 0.2f, 100},
        CrashCase{"fast_empty_hurts_itself_twice_as_much", 20, false, Target::VoxelObject, 100, 100 - 20 * 0.4f},
        CrashCase{"voxel_object_of_the_parent_counts", 20, false, Target::VoxelChild, 100, 100 - 20 * 0.4f},
        CrashCase{"plain_objects_do_nothing", 20, true, Target::Plain, 100, 100},
        CrashCase{"plain_objects_do_nothing_empty", 20, false, Target::Plain, 100, 100}),
    [](const ::testing::TestParamInfo<CrashCase>& p) { return std::string(p.param.name); });

TEST_F(HelicopterCrashTest, EmptyAircraftBurstsAtZeroAndLeavesTheRegistry) {
    SceneObject* heli = Aircraft();
    Ref<SceneObject> heliRef = heli;
    auto* crash = heli->GetComponent<HelicopterHealth>();
    // Exactly what one contact at speed 20 costs an empty aircraft, so the hit lands on zero
    // rather than below it.
    crash->health = 8;
    Step();
    heli->GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
    crash->OnTriggerEnter(*Obstacle(Target::VoxelObject));
    EXPECT_TRUE(Part(heli, "Wreck") == nullptr);  // the wreck left the aircraft
    EXPECT_FALSE(Listed(registry->vehicles, heli));
    Step();
    EXPECT_TRUE(heliRef.IsNone());
    EXPECT_NE(FindObject("Wreck"), nullptr);
}

TEST_F(HelicopterCrashTest, AircraftBurstsWithThePilotOnlyOnceHisHealthIsGone) {
    SceneObject* heli = Aircraft();
    Ref<SceneObject> heliRef = heli;
    Step();
    driving->GetInCar();
    heli->GetComponent<Rigidbody>()->SetVelocity({0, 0, 30});
    auto* crash = heli->GetComponent<HelicopterHealth>();
    crash->OnTriggerEnter(*Obstacle(Target::VoxelObject));
    // At speed 30 this contact costs the vehicle 30 * 0.2 = 6 of its 100, far from a burst, so the
    // pilot must still be seated.
    ASSERT_TRUE(driving->isInCar);
    rig.manager->_health = 0;  // hostile vehicles lower the health directly
    // A plain object does no damage, so the burst that follows can only come from the pilot's
    // health being 0.
    crash->OnTriggerEnter(*Obstacle(Target::Plain));
    EXPECT_FALSE(driving->isInCar);
    EXPECT_TRUE(rig.player->ActiveSelf());
    EXPECT_FALSE(Listed(registry->vehicles, heli));
    Step();
    EXPECT_TRUE(heliRef.IsNone());
    EXPECT_NE(FindObject("Wreck"), nullptr);
}

TEST_F(HelicopterCrashTest, FlyingIntoABuildingCountsOnceWithRealContacts) {
    SceneObject* heli = Aircraft();
    auto* sensor = SceneObject::Create("CrashSensor", &heli->transform)->AddComponent<BoxCollider>();
    sensor->SetSize({2.4f, 1.4f, 6});  // reaches 1 m ahead of the body
    sensor->SetTrigger(true);
    SceneObject* building = SceneObject::Create("Building");
    // The wall's near face is 11 ahead of the aircraft and the sensor reaches 3, which leaves 8 to
    // fly: 0.4 s at speed 20.
    building->transform.SetPosition(heli->transform.Position() + Vector3(0, 0, 12));
    building->AddComponent<Shardel::VoxelObject>();
    building->AddComponent<BoxCollider>()->SetSize({6, 6, 2});
    Step();
    heli->GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
    Step(40);  // 0.8 s: the aircraft reaches the wall after about 0.4 s
    // One contact leaves 92. A second one counted at the same speed would leave 84.
    EXPECT_FLOAT_EQ(heli->GetComponent<HelicopterHealth>()->health, 100 - 20 * 0.4f);
}

}  // namespace
