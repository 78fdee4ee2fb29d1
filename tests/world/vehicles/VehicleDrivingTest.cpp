// The player and the nearest vehicle: which vehicle is taken and which button shows, getting in and out (the
// hierarchy, the flags, the panels and the place beside the seat), locked vehicles behind a rewarded ad, and a
// vehicle of another kind after a car was the nearest.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "monetization/ADSEventsManager.h"
#include "monetization/MapAdsManager.h"
#include "tests/world/vehicles/VehicleScene.h"
#include "weapons/ChoosingWeapon.h"
#include "weapons/ShootBehaviour.h"
#include "world/ui/GravityMoveButtonScript.h"
#include "world/vehicles/HelicopterShooting.h"
#include "world/vehicles/NitroBoostScript.h"
#include "world/vehicles/TankManager.h"
#include "world/vehicles/VehicleShootButtonScript.h"

using namespace engine;

namespace {

using vs::test::VehicleScene;

// ---- Nearest vehicle ------------------------------------------------------------------------------------------

enum class Kind { Car, Helicopter, Balloon, DestroyedCar };

// A vehicle to create before the step, given relative to the player so that its distance can be
// read straight from the offset.
struct Placed {
    Kind kind;
    Vector3 offset;  ///< from the player
};

struct NearestCase {
    const char* name;
    std::vector<Placed> placed;
    int expected;  ///< index into `placed` of the vehicle taken, -1 for none
    bool getIn;    ///< the get-in button shows
    bool burners;  ///< the balloon buttons show
};

// Each case places vehicles around the player, runs one step and reads which vehicle was taken.
// Being taken and being in reach are separate results: a vehicle can be the nearest and still show
// no button.
class NearestVehicleTest : public VehicleScene, public ::testing::WithParamInterface<NearestCase> {};

TEST_P(NearestVehicleTest, TakesTheNearestLiveVehicleAndShowsItsButton) {
    const NearestCase& c = GetParam();
    std::vector<SceneObject*> objects;
    for (const Placed& p : c.placed) {
        const Vector3 at = PlayerAt() + p.offset;
        switch (p.kind) {
            case Kind::Car: objects.push_back(Car(at)); break;
            case Kind::Helicopter: objects.push_back(Helicopter(at)); break;
            case Kind::Balloon: objects.push_back(Balloon(at)); break;
            case Kind::DestroyedCar:
                // The car is created first and then destroyed, so the search meets a dead entry.
                // Its pointer stays in the list only to keep the indexes in line with `placed`; no
                // case expects it to be taken.
                objects.push_back(Car(at));
                DestroyImmediate(objects.back());
                break;
        }
    }
    Step();
    // The -1 is sorted out before the cast, since as a size_t it would become a huge index.
    EXPECT_EQ(driving->vehicle.Get(), c.expected < 0 ? nullptr : objects[static_cast<size_t>(c.expected)]);
    EXPECT_EQ(getInButton->ActiveSelf(), c.getIn);
    EXPECT_EQ(balloonButtons->ActiveSelf(), c.burners);
}

// The reach is 5 and excludes its end: 4.9 shows the button, 5 does not, although the car is taken
// both times. A later vehicle has to be strictly nearer to replace an earlier one, so 2 beats 3
// but a second car at 3 changes nothing. The case names become test names and may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, NearestVehicleTest,
    ::testing::Values(
        NearestCase{"car_in_reach", {{Kind::Car, {4.9f, 0, 0}}}, 0, true, false},
        NearestCase{"car_exactly_at_the_reach_is_out_of_it", {{Kind::Car, {5, 0, 0}}}, 0, false, false},
        NearestCase{"nearer_of_two_cars", {{Kind::Car, {3, 0, 0}}, {Kind::Car, {0, 0, 2}}}, 1, true, false},
        NearestCase{"tie_keeps_the_first", {{Kind::Car, {3, 0, 0}}, {Kind::Car, {-3, 0, 0}}}, 0, true, false},
        NearestCase{"destroyed_entries_are_skipped", {{Kind::Car, {4, 0, 0}}, {Kind::DestroyedCar, {1, 0, 0}}}, 0,
                    true, false},
        NearestCase{"helicopter_shows_the_get_in_button", {{Kind::Helicopter, {0, 0, 4}}}, 0, true, false},
        NearestCase{"balloon_shows_its_burners", {{Kind::Balloon, {2, 0, 0}}}, 0, false, true},
        NearestCase{"balloon_out_of_reach", {{Kind::Balloon, {6, 0, 0}}}, 0, false, false},
        NearestCase{"nothing_registered", {}, -1, false, false}),
    [](const ::testing::TestParamInfo<NearestCase>& p) { return std::string(p.param.name); });

class VehicleDrivingTest : public VehicleScene {};

// The balloon at 1 replaces the car at 3 as the vehicle, but its branch does not touch what the
// car left behind: the get-in button stays on and the car controller reference still names the
// car. Code that reads the controller must therefore not assume that it belongs to the current
// vehicle.
TEST_F(VehicleDrivingTest, NearerBalloonShowsItsBurnersAndLeavesTheGetInButtonAsItWas) {
    SceneObject* car = Car(PlayerAt() + Vector3(3, 0, 0));
    Step();
    ASSERT_TRUE(getInButton->ActiveSelf());
    SceneObject* balloon = Balloon(PlayerAt() + Vector3(0, 0, 1));
    Step();
    EXPECT_EQ(driving->vehicle.Get(), balloon);
    EXPECT_TRUE(balloonButtons->ActiveSelf());
    EXPECT_TRUE(getInButton->ActiveSelf());
    EXPECT_EQ(driving->_car_controller.Get(), car->GetComponent<CarController>());
    driving->AirbaloonGoUp(1);
    EXPECT_EQ(balloon->GetComponent<airbaloonflightscript>()->direction, 1);
}

// Moving the car out of range hides the button but does not clear the reference, so a set
// `vehicle` does not mean that one is in reach.
TEST_F(VehicleDrivingTest, FarVehicleLeavesTheLastOneChosenAndHidesTheButtons) {
    SceneObject* car = Car(PlayerAt() + Vector3(3, 0, 0));
    Step();
    car->transform.SetPosition(PlayerAt() + Vector3(20000, 0, 0));
    Step();
    EXPECT_EQ(driving->vehicle.Get(), car);
    EXPECT_FALSE(getInButton->ActiveSelf());
}

// ---- Getting in and out ---------------------------------------------------------------------------------------

TEST_F(VehicleDrivingTest, GetInSeatsThePlayerAndGetOutPutsHimBesideTheSeat) {
    // The car is set off along z as well as x, so that both horizontal parts of the exit place are
    // put to the test.
    SceneObject* carObject = Car(PlayerAt() + Vector3(3, 0, 0.5f));
    auto* car = carObject->GetComponent<CarController>();
    SceneObject* seat = Part(carObject, "Seat");
    SceneObject* camera = Part(carObject, "Seat/Camera");
    Step();
    // Rotation and offset are taken before getting in, because entering makes the player a child
    // of the seat and moves him.
    const Quaternion startRotation = rig.player->transform.Rotation();
    const Vector3 offset = seat->transform.InverseTransformPoint(PlayerAt());

    // The capture starts after the walking step, so the counts below cover getting in and, later,
    // getting out.
    Log::Capture log;
    driving->GetInCar();
    EXPECT_TRUE(driving->isInCar);
    EXPECT_EQ(rig.player->transform.Parent(), &seat->transform);
    EXPECT_FALSE(rig.player->ActiveSelf());
    EXPECT_EQ(driving->get_in_position_saved, offset);
    // The seated player is inactive and held 1 above the pivot. The way back out rests on the
    // offset saved at entry and not on this position.
    EXPECT_EQ(PlayerAt(), seat->transform.Position() + Vector3(0, 1, 0));
    EXPECT_FALSE(onFootPanel->ActiveSelf());
    EXPECT_TRUE(vehiclePanel->ActiveSelf());
    EXPECT_TRUE(camera->ActiveSelf());
    // In a car the look script turns the camera at the seat; in a helicopter it is given the
    // helicopter itself.
    EXPECT_EQ(vehicleLook->Camera.Get(), camera);
    EXPECT_FALSE(car->isBreaking);
    EXPECT_FALSE(carObject->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_EQ(car->verticalInput, 0);  // the nitro is off on entry
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Joff"), 2);  // the on-foot stick and the panel's stick
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Get In"), 1);

    Step(20);  // the unparked car settles on the floor; the seat moves with it
    driving->GetOutCar();
    EXPECT_FALSE(driving->isInCar);
    EXPECT_EQ(rig.player->transform.Parent(), nullptr);
    EXPECT_TRUE(rig.player->ActiveSelf());
    const Vector3 pivot = seat->transform.Position();
    // The x and z of the saved offset are added to where the pivot is now, so the player gets out
    // beside the car even after it has moved. The saved height is not used: he is put 0.4 above
    // the pivot.
    EXPECT_EQ(PlayerAt(), Vector3(pivot.x + offset.x, pivot.y + 0.4f, pivot.z + offset.z));
    EXPECT_EQ(rig.player->transform.Rotation(), Quaternion::Euler(startRotation.x, startRotation.y, 0));
    EXPECT_TRUE(onFootPanel->ActiveSelf());
    EXPECT_FALSE(vehiclePanel->ActiveSelf());
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_TRUE(car->isBreaking);
    // Leaving clears the controller reference, so the drive buttons no longer lead to this car
    // until a vehicle is chosen again.
    EXPECT_TRUE(driving->_car_controller.IsNone());
    const std::vector<std::string> after = log.Lines();
    EXPECT_EQ(std::count(after.begin(), after.end(), "Get Out"), 1);
}

// The panel's buttons call the driving script, which passes them to the car the player sits in.
// The checks read the car's own inputs, so they cover the whole way from button to car.
TEST_F(VehicleDrivingTest, SeatedDriveButtonsReachTheCarSatIn) {
    SceneObject* carObject = Car(PlayerAt() + Vector3(3, 0, 0));
    auto* car = carObject->GetComponent<CarController>();
    auto* nitro = carObject->AddComponent<NitroBoostScript>();
    Step();
    driving->GetInCar();
    driving->Go("f");
    driving->Go("l");
    EXPECT_EQ(car->verticalInput, 1);
    EXPECT_EQ(car->horizontalInput, -1);
    // Releasing right also ends a press of left, because a release clears the whole steering axis.
    driving->ForceToZero("r");
    EXPECT_EQ(car->horizontalInput, 0);
    driving->SteeringWheelTurn(0.25f);
    EXPECT_EQ(car->horizontalInput, 0.25f);
    driving->HandBrake(true);
    EXPECT_TRUE(car->isBreaking);
    driving->HandBrake(false);
    // The throttle is released first, so that the 1 seen below can come only from the nitro.
    driving->ForceToZero("f");

    // The nitro drives the throttle too: switching it on sets the vertical input to 1 and
    // switching it off sets it to 0.
    driving->NitroBoost(true);
    EXPECT_TRUE(nitro->isNitroOn);
    EXPECT_EQ(car->verticalInput, 1);
    driving->NitroBoost(false);
    EXPECT_FALSE(nitro->isNitroOn);
    EXPECT_EQ(car->verticalInput, 0);
}

// Such a car is still chosen as the nearest vehicle; the refusal comes in GetInCar. It has to
// happen before anything is changed, or the player would end up hidden or facing the wrong panel
// without a seat.
TEST_F(VehicleDrivingTest, VehicleWithoutSeatPivotOrRewardGateCannotBeEntered) {
    for (int missing = 0; missing < 2; ++missing) {
        SCOPED_TRACE(missing == 0 ? "no reward gate" : "no seat pivot");
        SceneObject* v = Car(PlayerAt() + Vector3(3, 0, 0), false, "Car" + std::to_string(missing));
        if (missing == 0)
            DestroyImmediate(v->GetComponent<VehicleRewardManager>());
        else
            DestroyImmediate(v->GetComponent<SaveRotationForCam>());
        Step();
        ASSERT_EQ(driving->vehicle.Get(), v);
        driving->GetInCar();
        EXPECT_FALSE(driving->isInCar);
        EXPECT_TRUE(rig.player->ActiveSelf());
        EXPECT_TRUE(onFootPanel->ActiveSelf());
        EXPECT_FALSE(vehiclePanel->ActiveSelf());
        // Both cars stand at the same spot and a tie keeps the first, so this one must be gone
        // before the next round or it would be chosen again.
        DestroyImmediate(v);
    }
}

// The same carrying state is tried with two tools in hand. With the hammer isTaking stays true;
// with the gravity gun getting in clears it. The drop thus depends on the tool held and not on the
// flag alone.
TEST_F(VehicleDrivingTest, GettingInDropsWhatTheGravityGunCarries) {
    auto* grab = SceneObject::Create("GrabButton")->AddComponent<GravityMoveButtonScript>();
    driving->gravity_move_but_script = grab;
    SceneObject* gun = SceneObject::Create("GravityGun");
    SceneObject* hammer = SceneObject::Create("hammer");
    for (SceneObject* tool : {hammer, gun}) {
        SCOPED_TRACE(tool->name);
        SceneObject* v = Car(PlayerAt() + Vector3(3, 0, 0));
        Step();
        grab->isTaking = true;
        rig.weapons->cur_Weapon = tool;
        driving->GetInCar();
        ASSERT_TRUE(driving->isInCar);
        EXPECT_EQ(grab->isTaking, tool != gun);
        driving->GetOutCar();
        // Removed so that the next round's car, placed at the same distance, is the one chosen.
        DestroyImmediate(v);
    }
}

TEST_F(VehicleDrivingTest, HelicopterAfterACarIsEnteredAsAHelicopter) {
    // Walking past a car leaves it as the car reference; a nearer helicopter then becomes the vehicle.
    SceneObject* carObject = Car(PlayerAt() + Vector3(4, 0, 0));
    auto* car = carObject->GetComponent<CarController>();
    Step();
    ASSERT_EQ(driving->_car_controller.Get(), car);
    // At 2 the helicopter beats the car at 4, so `vehicle` and the car controller now name two
    // different objects. Entering has to go by the vehicle; going by the controller would start
    // the parked car.
    SceneObject* heliObject = Helicopter(PlayerAt() + Vector3(-2, 0, 0));
    auto* heli = heliObject->GetComponent<HelicopterController>();
    Step();
    ASSERT_EQ(driving->vehicle.Get(), heliObject);

    driving->GetInCar();
    EXPECT_EQ(rig.player->transform.Parent(), &Part(heliObject, "Seat")->transform);
    // The flag goes off on entry and comes back on when the player leaves.
    EXPECT_FALSE(heli->isPhysicsOn);
    EXPECT_TRUE(Part(heliObject, "Seat/Camera")->ActiveSelf());
    EXPECT_EQ(vehicleLook->Camera.Get(), heliObject);
    // The car stays parked, dark and out of the controls.
    EXPECT_TRUE(car->isBreaking);
    // The car's body is still kinematic. Entering a car releases it, so this shows that the car's
    // start was not run by mistake.
    EXPECT_TRUE(carObject->GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_FALSE(Part(carObject, "Seat/Camera")->ActiveSelf());
    driving->Go("f");
    driving->NitroBoost(false);
    EXPECT_EQ(car->verticalInput, 0);

    driving->GetOutCar();
    EXPECT_TRUE(heli->isPhysicsOn);
    EXPECT_FALSE(vehiclePanel->ActiveSelf());
    EXPECT_FALSE(Part(heliObject, "Seat/Camera")->ActiveSelf());
}

// One button serves both kinds of gun: the driving script's current vehicle decides whether the
// tank's cannon or the aircraft's gun gets the order. Shooting also sets the registry's wake flag.
TEST_F(VehicleDrivingTest, VehicleGunButtonFiresTheTankOrTheAircraftGunAndWakesTheMap) {
    auto* button = SceneObject::Create("VehicleGunButton")->AddComponent<VehicleShootButtonScript>();
    button->veh_driving_script = driving;
    button->mobs_contr = registry;
    panelManager->veh_shoot_but_script = button;

    // The tank is an ordinary car with a TankManager and a gun among its children, so it is chosen
    // and entered the way a car is.
    SceneObject* tank = Car(PlayerAt() + Vector3(3, 0, 0), false, "Tank");
    SceneObject* turretCam = SceneObject::Create("TurretCamera", &tank->transform);
    turretCam->SetActive(false);
    auto* tankManager = tank->AddComponent<TankManager>();
    tankManager->cameras = {turretCam};
    auto* cannon = SceneObject::Create("Cannon", &tank->transform)->AddComponent<ShootBehaviour>();
    cannon->SetEnabled(false);
    Step();
    driving->GetInCar();
    EXPECT_TRUE(tankManager->swipersOn);
    EXPECT_TRUE(turretCam->ActiveSelf());
    button->TurnShooting(true);
    EXPECT_TRUE(cannon->ak_shoot);
    EXPECT_TRUE(registry->isSmthActive);
    // The button is still held here, so it is getting out that has to stop the cannon, switch the
    // swipers off and turn the turret camera off.
    driving->GetOutCar();  // the gun stops with the exit
    EXPECT_FALSE(cannon->ak_shoot);
    EXPECT_FALSE(tankManager->swipersOn);
    EXPECT_FALSE(turretCam->ActiveSelf());
    // The helicopter comes next at about the same distance, and a tank left standing could be
    // chosen in its place.
    DestroyImmediate(tank);

    SceneObject* heli = Helicopter(PlayerAt() + Vector3(3, 0, 0));
    auto* gun = heli->AddComponent<HelicopterShooting>();
    gun->SetEnabled(false);
    Step();
    driving->GetInCar();
    button->TurnShooting(true);
    EXPECT_TRUE(gun->isShooting);
    button->TurnShooting(false);
    EXPECT_FALSE(gun->isShooting);
}

// ---- Locked vehicles ------------------------------------------------------------------------------------------

enum class AdMode { Blocked, Pays, Skipped };

struct LockCase {
    const char* name;
    AdMode mode;
    bool seated;  ///< the player sits in the car once the ad is over
};

// Adds the two ad managers to the common vehicle scene. Only the first is kept, because the cases
// set its flags to decide how the ad ends.
class LockedVehicleTest : public VehicleScene, public ::testing::WithParamInterface<LockCase> {
protected:
    void BuildMoreExtras(Scene& scene) override {
        ads = scene.CreateObject("ADSEventsManager")->AddComponent<ADSEventsManager>();
        scene.CreateObject("MapAdsManager")->AddComponent<MapAdsManager>();
    }
    ADSEventsManager* ads = nullptr;
};

// A locked car does not seat the player directly: GetInCar asks for an ad, and the payout
// completes the entry. With ads blocked the payout comes within the call itself; otherwise time
// stands still until the ad is over.
TEST_P(LockedVehicleTest, GetInAsksForAnAdAndThePayoutSeatsThePlayer) {
    const LockCase& c = GetParam();
    // Both flags must be set before GetInCar, which may already pay out or start the ad.
    ads->isADSblocked = c.mode == AdMode::Blocked;
    ads->simulateSkip = c.mode == AdMode::Skipped;
    SceneObject* carObject = Car(PlayerAt() + Vector3(3, 0, 0), true);
    auto* lock = carObject->GetComponent<VehicleRewardManager>();
    SceneObject* marker = Part(carObject, "RewardMarker");
    EXPECT_TRUE(marker->ActiveSelf());
    Step();

    driving->GetInCar();
    if (c.mode != AdMode::Blocked) {
        EXPECT_FALSE(driving->isInCar);  // the ad shows first, the game stands still
        EXPECT_EQ(Time::TimeScale(), 0);
        // The lock keeps the player from the request on, so that the later payout knows whom to
        // seat.
        EXPECT_EQ(lock->player.Get(), rig.player);
        // The ad has to end while the time scale is 0, so it cannot run on scaled time. The two
        // extra frames cover the fraction lost in the cast and the frame that ends the ad: a 1 s
        // ad would get 50 + 2 frames.
        Engine::Frames(static_cast<int>(ads->simulatedAdSeconds / 0.02f) + 2, 0.02f);
        EXPECT_EQ(Time::TimeScale(), 1);
    }
    // Seat, lock and marker change together. After a paid ad he sits in the car, the lock is open
    // and the marker is gone; after a skipped one time runs again but all three stay as they were,
    // so he can ask again.
    EXPECT_EQ(driving->isInCar, c.seated);
    EXPECT_EQ(lock->ReturnCurRewardStatus(), !c.seated);
    EXPECT_EQ(marker->ActiveSelf(), !c.seated);
    if (c.seated) {
        EXPECT_EQ(rig.player->transform.Parent(), &Part(carObject, "Seat")->transform);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, LockedVehicleTest,
                         ::testing::Values(LockCase{"ads_blocked_pay_at_once", AdMode::Blocked, true},
                                           LockCase{"a_paid_ad_seats_him", AdMode::Pays, true},
                                           LockCase{"a_skipped_ad_leaves_it_locked", AdMode::Skipped, false}),
                         [](const ::testing::TestParamInfo<LockCase>& p) { return std::string(p.param.name); });

}  // namespace
