// The city's vehicles, props and door as the map builds them: every registered vehicle can be entered, the player
// gets into the car through the HUD, drives it forward and gets out beside it, the locked car opens for a paid
// ad, the door button opens the door in reach, and the props settle on their built models.
#include <string>

#include "content/BuildList.h"
#include "content/SceneNames.h"
#include "content/Vehicles.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "monetization/ADSEventsManager.h"
#include "tests/support/EngineTest.h"
#include "world/player/MobsController.h"
#include "world/props/PropScript.h"
#include "world/props/WoodDoorController.h"
#include "world/props/WoodDoorScript.h"
#include "world/vehicles/CarController.h"
#include "world/vehicles/IsThisCarDeletableScript.h"
#include "world/vehicles/SaveRotationForCam.h"
#include "world/vehicles/VehicleDriving.h"
#include "world/vehicles/VehicleRewardManager.h"

using namespace engine;

namespace {

// Loads the city afresh for each test and keeps raw pointers into it. They hold only for that
// load, so a test that loads the map again has to look them up again.
class CityVehiclesTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both resets come before the load, so the map's objects start from empty prefs and
        // default physics settings whatever an earlier test left behind.
        Prefs::DeleteAll();
        Physics::ResetSettings();
        SceneManager::SetBuildList(content::BuildList());
        SceneManager::LoadNow(SceneManager::IndexOf(content::kCityScene));
        registry = FindObjectOfType<MobsController>();
        player = FindWithTag("Player");
        ASSERT_NE(registry, nullptr);
        ASSERT_NE(player, nullptr);
        driving = player->GetComponent<VehicleDriving>();
        Step();
    }
    void TearDown() override {
        Prefs::DeleteAll();
        Physics::ResetSettings();
        EngineTest::TearDown();
    }
    // Null when no such object is found or it has no Button. Hidden HUD objects count as not
    // found, so the tests read null as "not shown" and a found button as "shown".
    static Button* ButtonNamed(const char* name) {
        SceneObject* o = FindObject(name);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    /// Moves the player (on foot) to `position` and lets a frame pass.
    void WalkTo(Vector3 position) {
        player->transform.SetPosition(position);
        Step();
    }
    // Searches the registry, not the scene, so a vehicle that was never registered gives null.
    // Empty references are skipped and the first match wins.
    SceneObject* Vehicle(const std::string& name) const {
        for (auto& v : registry->vehicles)
            if (v && v->name == name) return v.Get();
        return nullptr;
    }

    MobsController* registry = nullptr;
    SceneObject* player = nullptr;
    VehicleDriving* driving = nullptr;
};

TEST_F(CityVehiclesTest, MapHasAConstantCarAndALockedCarThatCanBeEntered) {
    SceneObject* car = Vehicle("Car");
    SceneObject* locked = Vehicle("RewardCar");
    ASSERT_NE(car, nullptr);
    ASSERT_NE(locked, nullptr);
    EXPECT_TRUE(car->GetComponent<IsThisCarDeletableScript>()->isThisConstantCar);
    EXPECT_FALSE(car->GetComponent<VehicleRewardManager>()->isVehicleForReward);
    EXPECT_TRUE(locked->GetComponent<VehicleRewardManager>()->isVehicleForReward);
    for (auto& v : registry->vehicles) {
        SCOPED_TRACE(v->name);
        EXPECT_NE(v->GetComponent<VehicleRewardManager>(), nullptr);
        auto* seat = v->GetComponent<SaveRotationForCam>();
        // An ASSERT, because the next line dereferences the seat; the EXPECT lines let the loop go
        // on to the other vehicles.
        ASSERT_NE(seat, nullptr);
        EXPECT_TRUE(seat->ob_for_spin);
    }
}

TEST_F(CityVehiclesTest, PlayerGetsInThroughTheHudDrivesForwardAndGetsOutBesideTheCar) {
    SceneObject* carObject = Vehicle("Car");
    auto* car = carObject->GetComponent<CarController>();
    Step(60);  // the car settles on its wheels
    // Nobody has pressed anything yet: the driving component picks the vehicle in reach by itself,
    // and the button then acts on that one.
    ASSERT_EQ(driving->vehicle.Get(), carObject);
    Button* getIn = ButtonNamed("GetInButton");
    ASSERT_NE(getIn, nullptr);  // shown: the car is within reach of the spawn point
    getIn->onClick.Invoke();
    ASSERT_TRUE(driving->isInCar);
    EXPECT_EQ(FindObject("OnFootPanel"), nullptr);
    ASSERT_NE(FindObject("VehiclePanel"), nullptr);
    EXPECT_NE(FindObject("CarCamera"), nullptr);

    // Position and heading are copied before the gas is pressed, so the distance is measured along
    // the original heading even if the car turns.
    const Vector3 start = carObject->transform.Position();
    const Vector3 forward = carObject->transform.Forward();
    Button* gas = ButtonNamed("ForwardButton");
    ASSERT_NE(gas, nullptr);
    gas->onPress.Invoke();
    // Stands for the 2 seconds in the distance formula below, at 0.02 s a step; change both
    // together.
    Step(100);
    EXPECT_EQ(car->verticalInput, 1);
    gas->onRelease.Invoke();
    EXPECT_EQ(car->verticalInput, 0);
    const Vector3 moved = carObject->transform.Position() - start;
    // Four wheels of 0.4 m radius on a 1000 kg car: a = 4 T / (r m); half of the lossless distance at least.
    const float a = 4 * content::kCarMotorTorque / (0.4f * 1000);
    // Lossless distance is 0.5 * a * 2 * 2 = 2a, and half of it is a. With r m = 400, a is torque
    // / 100, so a torque of 300 would require more than 3 m. The radius and mass are literals here
    // and must match the built car.
    EXPECT_GT(Vector3::Dot(moved, forward), 0.5f * 0.5f * a * 2 * 2);
    // With a unit heading the cross product's length is the sideways drift: 6 m driven 3 degrees
    // off course gives about 0.31 m, within the limit.
    EXPECT_LT(Vector3::Cross(moved, forward).Magnitude(), 0.5f);

    const Transform& seat = carObject->GetComponent<SaveRotationForCam>()->ob_for_spin->transform;
    const Vector3 saved = driving->get_in_position_saved;
    // The exit point keeps the x and z of the saved entry offset but takes a fixed height of 0.4,
    // all in the seat's local space, so it follows the car to where it stopped.
    const Vector3 beside = seat.TransformPoint({saved.x, 0.4f, saved.z});
    ButtonNamed("GetOutButton")->onClick.Invoke();
    EXPECT_FALSE(driving->isInCar);
    EXPECT_TRUE(player->ActiveSelf());
    EXPECT_EQ(player->transform.Position(), beside);
    EXPECT_GT(Vector3::Distance(beside, seat.Position()), 3);  // he got in 3.5 m from the car
    EXPECT_NE(FindObject("OnFootPanel"), nullptr);
    EXPECT_EQ(FindObject("VehiclePanel"), nullptr);
    EXPECT_TRUE(car->isBreaking);
}

TEST_F(CityVehiclesTest, LockedCarOpensForAPaidAdAndSeatsThePlayer) {
    auto* ads = SceneObject::Create("ADSEventsManager")->AddComponent<ADSEventsManager>();
    // SetUp loaded the map without an ads manager. This one must be marked as kept before the
    // second load, or that load would destroy it along with the old scene.
    DontDestroyOnLoad(&ads->Owner());
    SceneManager::LoadNow(SceneManager::IndexOf(content::kCityScene));  // the map's facade finds the kept manager
    // The reload replaced the objects SetUp found, so all three pointers are fetched again before
    // use.
    registry = FindObjectOfType<MobsController>();
    player = FindWithTag("Player");
    driving = player->GetComponent<VehicleDriving>();
    Step();
    SceneObject* locked = Vehicle("RewardCar");
    ASSERT_NE(locked, nullptr);
    WalkTo(locked->transform.Position() + Vector3(-2.5f, 0, 0));  // away from the other car
    ASSERT_EQ(driving->vehicle.Get(), locked);
    ButtonNamed("GetInButton")->onClick.Invoke();
    // The click only starts the ad; the player is seated once it has run to its end.
    EXPECT_FALSE(driving->isInCar);
    EXPECT_TRUE(ads->isAdShowing);
    // Enough frames to outlast the ad: 3 s would give 150 + 2 = 152. The two extra cover the
    // fraction lost in the cast and the frame in which the reward arrives.
    Engine::Frames(static_cast<int>(ads->simulatedAdSeconds / 0.02f) + 2, 0.02f);
    EXPECT_TRUE(driving->isInCar);
    EXPECT_FALSE(locked->GetComponent<VehicleRewardManager>()->isVehicleForReward);
    EXPECT_EQ(player->transform.Parent(), &locked->GetComponent<SaveRotationForCam>()->ob_for_spin->transform);
}

TEST_F(CityVehiclesTest, DoorButtonOpensTheDoorInReach) {
    auto* doors = FindObjectOfType<WoodDoorController>();
    ASSERT_NE(doors, nullptr);
    ASSERT_EQ(doors->doors.size(), 1u);
    SceneObject* door = doors->doors[0].Get();
    EXPECT_EQ(ButtonNamed("DoorButton"), nullptr);  // out of reach of the spawn point
    // Stands the player 2 m behind the door along its facing and 0.9 above its origin: a door at z
    // = 10 facing +z puts him at z = 8.
    WalkTo(door->transform.Position() + Vector3(0, 0.9f, 0) - door->transform.Forward() * 2);
    Button* button = ButtonNamed("DoorButton");
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    EXPECT_TRUE(door->GetComponent<WoodDoorScript>()->isDoorOpened);
    Step(40);
    Transform* hinge = door->transform.Find("Hinge");
    ASSERT_NE(hinge, nullptr);
    // Angles read from 0 to 360, so a hinge turned by -100 shows as 260.
    EXPECT_NEAR(hinge->LocalEulerAngles().y, 260, 0.5f);  // swung open by 100 degrees
    button->onClick.Invoke();
    Step(40);
    EXPECT_FALSE(door->GetComponent<WoodDoorScript>()->isDoorOpened);
    EXPECT_NEAR(hinge->LocalRotation().EulerAngles().y, 0, 0.5f);
}

TEST_F(CityVehiclesTest, PropsSettleOnTheirBuiltModels) {
    Step(10);
    for (const char* name : {"Rock", "Tree"}) {
        SCOPED_TRACE(name);
        SceneObject* prop = FindObject(name);
        ASSERT_NE(prop, nullptr);
        // The script belongs on the built model, the prop's first child, and not on the named
        // root.
        EXPECT_EQ(prop->GetComponent<PropScript>(), nullptr);
        ASSERT_GT(prop->transform.ChildCount(), 0);
        SceneObject* model = &prop->transform.GetChild(0)->Owner();
        auto* settled = model->GetComponent<PropScript>();
        ASSERT_NE(settled, nullptr);
        EXPECT_TRUE(settled->isItAbleToCheckPhysics);
        auto* body = model->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        // Only props flagged as gravity objects are left to the physics simulation; the others
        // stay kinematic, so forces do not move them.
        EXPECT_EQ(body->IsKinematic(), !settled->isGrivityObj);
    }
}

}  // namespace
