// A car on simulated wheels: the direction words, the inputs turned into torques and steering after each frame,
// driving, steering and holding with real physics, parking and starting, and the wheels that come back when a
// car dropped by the gravity gun touches the ground.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/EngineTest.h"
#include "world/vehicles/CarController.h"

using namespace engine;

namespace {

// The driving test computes its distance bound from the mass, the radius and the motor torque, so
// changing one of them moves the bound as well. The start height 0.86 is written out at each
// BuildCar call and has to be rechecked by hand if the radius changes.
constexpr float kMass = 1000;
constexpr float kRadius = 0.4f;
constexpr float kMotor = 400;   // N·m per wheel
constexpr float kBrake = 3000;  // N·m per wheel

// Fixture with a flat floor and a complete car on simulated wheels. Tests call the controller
// directly and then Step, because the inputs reach the wheel colliders with the next frame and not
// at the call. One step is 0.02 s, so 50 steps make a second.
class CarControllerTest : public vs::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Physics::ResetSettings();
        ground = SceneObject::Create("Ground");
        // The controller gives a dropped car its wheels back on touching an object with this tag.
        // Under another tag the same floor still carries the car but leaves the wheels off.
        ground->tag = "ground";
        // The box is 1 thick and centred at -0.5, so its top lies at y = 0 and a car's y reads
        // directly as height above the floor.
        ground->transform.SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    }
    void TearDown() override {
        // The reset before and after each test keeps physics settings changed in one test from
        // reaching the next.
        Physics::ResetSettings();
        EngineTest::TearDown();
    }

    // The clip is one channel of zeros at 8000 samples a second, so its length alone matters: 0.3
    // s gives 2400 samples.
    static std::shared_ptr<AudioClip> Silence(const char* name, float seconds) {
        return std::make_shared<AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 8000)), 1, 8000);
    }

    /// A 1000 kg car facing +z: a 2 x 0.5 x 4 body, a trigger below it that reaches the ground, four wheels at
    /// (±0.9, -0.3, ±1.5) with their meshes, static copies of the wheels, the engine sounds and the smoke.
    CarController* BuildCar(Vector3 position) {
        SceneObject* root = SceneObject::Create("Car");
        // The car is built inactive and switched on as the last step, so the controller first
        // becomes active with its wheels, meshes, sounds and smoke already assigned.
        root->SetActive(false);
        root->transform.SetPosition(position);
        root->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 4});
        root->AddComponent<Rigidbody>()->SetMass(kMass);
        SceneObject* sensor = SceneObject::Create("GroundSensor", &root->transform);
        auto* trigger = sensor->AddComponent<BoxCollider>();
        // The trigger spans 1.1 to 0.1 below the car's origin. At the start height of 0.86 that is
        // y = -0.24 to 0.76, so it already overlaps the floor, while the solid body ends at 0.61
        // and stays clear of it.
        trigger->SetSize({2, 1, 4});
        trigger->SetCenter({0, -0.6f, 0});
        trigger->SetTrigger(true);
        auto* car = root->AddComponent<CarController>();
        car->motorForce = kMotor;
        car->breakForce = kBrake;
        car->maxSteerAngle = 30;
        // The last two members point at the car's own reference fields, so one loop can create
        // each wheel and its mesh and store both in the right field.
        struct Slot {
            const char* name;
            Vector3 at;
            Ref<WheelCollider>* wheel;
            Ref<SceneObject>* mesh;
        };
        const Slot slots[] = {
            {"FrontLeft", {-0.9f, -0.3f, 1.5f}, &car->frontLeftWheelCollider, &car->frontLeftWheelTransform},
            {"FrontRight", {0.9f, -0.3f, 1.5f}, &car->frontRightWheelCollider, &car->frontRightWheelTransform},
            {"RearLeft", {-0.9f, -0.3f, -1.5f}, &car->rearLeftWheelCollider, &car->rearLeftWheelTransform},
            {"RearRight", {0.9f, -0.3f, -1.5f}, &car->rearRightWheelCollider, &car->rearRightWheelTransform},
        };
        for (const Slot& s : slots) {
            SceneObject* w = SceneObject::Create(std::string(s.name) + "Wheel", &root->transform);
            w->transform.SetLocalPosition(s.at);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->radius = kRadius;
            *s.wheel = wc;
            *s.mesh = SceneObject::Create(std::string(s.name) + "Mesh", &root->transform);
        }
        SceneObject* copy = SceneObject::Create("WheelsCopy", &root->transform);
        copy->SetActive(false);
        car->wheelsCopy = copy;
        auto* start = SceneObject::Create("EngineStart", &root->transform)->AddComponent<AudioSource>();
        start->clip = Silence("start", 0.3f);
        // Off for both sounds, so that IsPlaying in the tests reports what the controller started
        // and not the clip starting by itself.
        start->playOnAwake = false;
        auto* loop = SceneObject::Create("EngineLoop", &root->transform)->AddComponent<AudioSource>();
        loop->clip = Silence("loop", 1);
        loop->loop = true;
        loop->playOnAwake = false;
        car->engineStart = start;
        car->engineWorking = loop;
        car->engine_smoke = SceneObject::Create("Smoke", &root->transform)->AddComponent<ParticleSystem>();
        car->engine_smoke->playOnAwake = false;
        root->SetActive(true);
        return car;
    }
    // The order is front left, front right, rear left, rear right. The pointers are plain ones and
    // stay valid only as long as the car does.
    static std::vector<WheelCollider*> Wheels(CarController* car) {
        return {car->frontLeftWheelCollider.Get(), car->frontRightWheelCollider.Get(),
                car->rearLeftWheelCollider.Get(), car->rearRightWheelCollider.Get()};
    }
    static Vector3 At(CarController* car) { return car->Owner().transform.Position(); }

    SceneObject* ground = nullptr;
};

// ---- Direction words ------------------------------------------------------------------------------------------

struct Word {
    bool press;  ///< Go, else ForceToZero
    const char* word;
};

// The two numbers are the inputs expected after the whole sequence of words, not after each word.
struct WordCase {
    const char* name;
    std::vector<Word> words;
    float vertical;
    float horizontal;
};

// A word acts on one axis: f and b write the vertical input, r and l the horizontal one. A release
// clears its axis whichever direction was pressed, so f, r and then a released l go from (1, 1) to
// (1, 0). A later press replaces the earlier one, so b after f gives -1, not 0.
TEST_F(CarControllerTest, DirectionWordsSetAndReleaseTheInputs) {
    const WordCase cases[] = {
        {"forward", {{true, "f"}}, 1, 0},
        {"back", {{true, "b"}}, -1, 0},
        {"right", {{true, "r"}}, 0, 1},
        {"left", {{true, "l"}}, 0, -1},
        {"forward and right", {{true, "f"}, {true, "r"}}, 1, 1},
        {"releasing left stops only the steering", {{true, "f"}, {true, "r"}, {false, "l"}}, 1, 0},
        {"releasing back stops the throttle", {{true, "f"}, {true, "l"}, {false, "b"}}, 0, -1},
        {"back after forward", {{true, "f"}, {true, "b"}}, -1, 0},
        {"unknown words change nothing", {{true, "f"}, {true, "fr"}, {true, ""}, {false, "x"}, {false, "F"}}, 1, 0},
    };
    CarController* car = BuildCar({0, 0.86f, 0});
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One car serves all the cases, so the inputs left by the previous case have to be cleared
        // first.
        car->verticalInput = 0;
        car->horizontalInput = 0;
        for (const Word& w : c.words) {
            if (w.press)
                car->Go(w.word);
            else
                car->ForceToZero(w.word);
        }
        EXPECT_EQ(car->verticalInput, c.vertical);
        EXPECT_EQ(car->horizontalInput, c.horizontal);
    }
}

TEST_F(CarControllerTest, InputsReachTheWheelsAfterEachFrameAndTheMeshesFollow) {
    CarController* car = BuildCar({0, 0.86f, 0});
    // The flag is cleared directly instead of through TurnKinematic, which would also start the
    // engine sound and the smoke.
    car->isBreaking = false;
    car->Go("b");
    car->SteeringWheelTurn(0.5f);
    Step();
    for (WheelCollider* w : Wheels(car)) {
        EXPECT_EQ(w->motorTorque, -kMotor);
        EXPECT_EQ(w->brakeTorque, 0);
    }
    // Half a turn of the wheel times the maximum of 30 degrees gives 15. It goes to the front
    // wheels; the rear ones do the driving and braking but do not steer.
    EXPECT_EQ(car->frontLeftWheelCollider->steerAngle, 15);
    EXPECT_EQ(car->frontRightWheelCollider->steerAngle, 15);
    EXPECT_EQ(car->rearLeftWheelCollider->steerAngle, 0);
    EXPECT_EQ(car->currentSteerAngle, 15);
    Vector3 p;
    Quaternion q;
    // The mesh is compared with the pose the collider reports, not with its mounting point,
    // because suspension travel, steering and rolling all move the visible wheel.
    car->frontRightWheelCollider->GetWorldPose(p, q);
    EXPECT_EQ(car->frontRightWheelTransform->transform.Position(), p);
    EXPECT_EQ(car->frontRightWheelTransform->transform.Rotation(), q);

    car->TurnBreaking(true);
    Step();
    for (WheelCollider* w : Wheels(car)) EXPECT_EQ(w->brakeTorque, kBrake);
    EXPECT_EQ(car->currentbreakForce, kBrake);
}

// ---- Driving with real physics --------------------------------------------------------------------------------

TEST_F(CarControllerTest, ParkedCarHoldsAndAStartedCarDrivesForwardAndSteersRight) {
    CarController* car = BuildCar({0, 0.86f, 0});
    // Two seconds let the car drop onto its suspension, so that the sinking is not counted as
    // movement in the distances measured from here.
    Step(100);
    const Vector3 settled = At(car);
    car->Go("f");  // a parked car brakes whatever its throttle
    Step(50);
    EXPECT_LT(Vector3::Distance(At(car), settled), 0.05f);

    // The throttle pressed while parked is still held, so releasing the brake is enough to set the
    // car off; no second Go is needed.
    car->TurnKinematic(false);
    Step(100);  // 2 s at full throttle: each wheel pushes T / r, a = 4 T / (r m) = 4 m/s², 8 m without losses
    const Vector3 driven = At(car) - settled;
    // The bound is half the loss-free distance: 0.5 * 0.5 * 4 * 2 * 2 = 4 m out of 8 m. The margin
    // leaves room for slip and other losses in the simulation.
    EXPECT_GT(driven.z, 0.5f * 0.5f * (4 * kMotor / (kRadius * kMass)) * 2 * 2);
    EXPECT_LT(std::abs(driven.x), 0.1f);

    car->Go("r");
    // The sideways distance is measured from a fresh position, so the small drift allowed on the
    // straight does not count toward the turn.
    const Vector3 before = At(car);
    Step(50);
    EXPECT_GT(At(car).x - before.x, 0.2f);
    EXPECT_GT(car->Owner().transform.EulerAngles().y, 1);  // heading turned toward +x

    car->ForceToZero("f");
    car->ForceToZero("r");
    car->TurnBreaking(true);
    Step(150);
    EXPECT_LT(car->Owner().GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.05f);
}

// Starting frees the body, releases the brake and plays the start sound and the smoke at once,
// while the loop follows later. With a 0.3 s start clip the loop is still silent at 0.38 s and
// plays by 0.42 s.
TEST_F(CarControllerTest, StartingPlaysTheEngineLoopAfterTheStartSoundAndParkingStopsIt) {
    CarController* car = BuildCar({0, 0.86f, 0});
    car->Owner().GetComponent<Rigidbody>()->SetKinematic(true);
    car->TurnKinematic(false);
    EXPECT_FALSE(car->isBreaking);
    EXPECT_FALSE(car->Owner().GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_TRUE(car->engineStart->IsPlaying());
    EXPECT_TRUE(car->engine_smoke->IsPlaying());
    Step(19);  // 0.38 s
    EXPECT_FALSE(car->engineWorking->IsPlaying());
    Step(2);  // 0.42 s
    EXPECT_TRUE(car->engineWorking->IsPlaying());

    car->TurnKinematic(true);
    EXPECT_TRUE(car->isBreaking);
    EXPECT_FALSE(car->engineWorking->IsPlaying());
    EXPECT_FALSE(car->Owner().GetComponent<Rigidbody>()->IsKinematic());  // parking leaves the body as it is
}

TEST_F(CarControllerTest, DroppedCarGetsItsWheelsBackOnTheGround) {
    CarController* car = BuildCar({0, 0.86f, 0});
    auto* body = car->Owner().GetComponent<Rigidbody>();
    // Read before the pick-up, because this is the drag the car must have again once its wheels
    // are back.
    const float drag = body->Drag();
    Step(20);

    car->TurnOffTheWheels(false);  // the gravity gun takes it
    body->SetDrag(8);
    EXPECT_TRUE(car->isGrabbedWithGravityGun);
    EXPECT_TRUE(car->wheelsCopy->ActiveSelf());
    for (WheelCollider* w : Wheels(car)) EXPECT_FALSE(w->Owner().ActiveSelf());
    EXPECT_FALSE(car->frontLeftWheelTransform->ActiveSelf());
    Step(10);  // still carried: touching the ground changes nothing
    EXPECT_FALSE(car->frontLeftWheelCollider->Owner().ActiveSelf());

    car->isGrabbedWithGravityGun = false;  // let go over the ground
    // The sensor has overlapped the floor all along, so the wheels must return on a contact that
    // is already going on. A reaction to new contacts alone would leave this car without wheels.
    Step();
    EXPECT_FALSE(car->wheelsCopy->ActiveSelf());
    for (WheelCollider* w : Wheels(car)) EXPECT_TRUE(w->Owner().ActiveSelf());
    EXPECT_TRUE(car->rearRightWheelTransform->ActiveSelf());
    EXPECT_EQ(body->Drag(), drag);
}

TEST_F(CarControllerTest, DroppedCarKeepsItsWheelsOffUntilTheGroundIsTouched) {
    // Only the tag differs from the test above: the sensor overlaps the same floor and the car has
    // been let go, yet the wheels stay off.
    ground->tag = "Untagged";
    CarController* car = BuildCar({0, 0.86f, 0});
    car->TurnOffTheWheels(false);
    car->isGrabbedWithGravityGun = false;
    Step(20);
    EXPECT_FALSE(car->frontLeftWheelCollider->Owner().ActiveSelf());
    EXPECT_TRUE(car->wheelsCopy->ActiveSelf());
}

TEST_F(CarControllerTest, FrictionGoesOnceAndTheRocketBoostHoldsTheInputs) {
    CarController* car = BuildCar({0, 0.86f, 0});
    car->FrictionToZero();
    for (WheelCollider* w : Wheels(car)) {
        EXPECT_EQ(w->forwardFriction.extremumSlip, 0);
        EXPECT_EQ(w->forwardFriction.extremumValue, 0);
        EXPECT_EQ(w->sidewaysFriction.extremumSlip, 0);
        EXPECT_EQ(w->sidewaysFriction.extremumValue, 0);
    }
    EXPECT_TRUE(car->isFrictionZero);
    // A non-zero value tells the two outcomes apart: isFrictionZero is already set, so the second
    // call must leave the 1 alone instead of clearing it again.
    car->frontLeftWheelCollider->forwardFriction.extremumValue = 1;  // restored by another part
    car->FrictionToZero();
    EXPECT_EQ(car->frontLeftWheelCollider->forwardFriction.extremumValue, 1);

    car->ChangeInputForRocketBoost(true);
    EXPECT_EQ(car->verticalInput, 0);
    EXPECT_EQ(car->horizontalInput, 0);
    // Ending the boost does not put the inputs back to zero: both axes are left at a small 0.03.
    car->ChangeInputForRocketBoost(false);
    EXPECT_EQ(car->ReturnVertInput(), 0.03f);
    EXPECT_EQ(car->horizontalInput, 0.03f);
}

}  // namespace
