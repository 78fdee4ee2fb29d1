// Wheels: a car at rest stays at rest, full throttle accelerates as F = T / r, a braked car holds on a slope, a car
// without grip slides down it, steering turns, and a six-wheel truck pulls a trailer.
#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace vs::test {
namespace {

constexpr float kMass = 1000;
constexpr float kRadius = 0.4f;
const float kSin15 = std::sin(15 * 3.14159265f / 180);

class VehicleTest : public PhysicsTest {
protected:
    /// A car: a 2 x 0.5 x 4 m body with wheels at (±0.9, -0.3, z) for each z in `axles`, facing +z.
    static SceneObject* Car(const std::string& name, const Vector3& position, const Quaternion& rotation,
                            std::initializer_list<float> axles, float mass = kMass) {
        SceneObject* car = Make(name, position);
        car->transform.SetRotation(rotation);
        car->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 4});
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        for (float z : axles)
            for (float x : {-0.9f, 0.9f}) {
                SceneObject* w = SceneObject::Create(name + " wheel", &car->transform);
                w->transform.SetLocalPosition({x, -0.3f, z});
                auto* wc = w->AddComponent<WheelCollider>();
                wc->radius = kRadius;
                wc->suspensionDistance = 0.3f;
            }
        return car;
    }
    static std::vector<WheelCollider*> Wheels(SceneObject* car) { return car->GetComponentsInChildren<WheelCollider>(); }
    /// A 15° slope descending toward +z.
    static void Slope() {
        SceneObject* s = Box("Slope", {0, 0, 0}, {40, 1, 200});
        s->transform.SetRotation(Quaternion::Euler(15, 0, 0));  // pitches +z downward
        s->transform.SetPosition(Quaternion::Euler(15, 0, 0) * Vector3(0, -0.5f, 0));
    }
    static Vector3 Forward(SceneObject* car) { return car->transform.Forward(); }
    static float Speed(SceneObject* car) {
        return Vector3::Dot(car->GetComponent<Rigidbody>()->Velocity(), car->transform.Forward());
    }
};

TEST_F(VehicleTest, AtRestStaysAtRestOnItsSuspension) {
    Ground();
    SceneObject* car = Car("Car", {0, 1, 0}, Quaternion::identity, {-1.5f, 1.5f});
    Step(150);
    Vector3 settled = car->transform.Position();
    Step(100);
    EXPECT_LT(Vector3::Distance(car->transform.Position(), settled), 1e-3f);
    // On flat ground each wheel carries a quarter of the weight and sits at the middle of its travel.
    for (WheelCollider* w : Wheels(car)) {
        EXPECT_TRUE(w->IsGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, kMass * 9.81f / 4, 30);
        Vector3 p;
        Quaternion q;
        w->GetWorldPose(p, q);
        EXPECT_NEAR(p.y, kRadius, 0.01f);
    }
    EXPECT_NEAR(settled.y, kRadius + 0.15f + 0.3f, 0.01f);
}

TEST_F(VehicleTest, FullThrottleAcceleratesByTorqueOverRadius) {
    Ground();
    SceneObject* car = Car("Car", {0, 0.86f, 0}, Quaternion::identity, {-1.5f, 1.5f});
    Step(100);
    const float torque = 600;
    for (WheelCollider* w : Wheels(car)) w->motorTorque = torque;
    const float t = 2;
    Step(static_cast<int>(t / Time::kFixedDeltaTime));
    // Four wheels, each pushing T / r.
    const float expected = 4 * torque / kRadius / kMass * t;
    EXPECT_NEAR(Speed(car), expected, expected * 0.05f);
    EXPECT_NEAR(car->GetComponent<Rigidbody>()->Velocity().x, 0, 0.05f);
    EXPECT_GT(Wheels(car)[0]->Rpm(), 0);
}

TEST_F(VehicleTest, BrakedCarHoldsOnAFifteenDegreeSlope) {
    Slope();
    SceneObject* car = Car("Car", Quaternion::Euler(15, 0, 0) * Vector3(0, 0.86f, 0), Quaternion::Euler(15, 0, 0),
                           {-1.5f, 1.5f});
    for (WheelCollider* w : Wheels(car)) w->brakeTorque = 3000;
    Step(100);
    Vector3 held = car->transform.Position();
    Step(150);
    EXPECT_LT(Vector3::Distance(car->transform.Position(), held), 0.01f);
    for (WheelCollider* w : Wheels(car)) EXPECT_TRUE(w->IsGrounded());
}

TEST_F(VehicleTest, WheelsWithoutGripSlideDownTheSlope) {
    Slope();
    SceneObject* car = Car("Car", Quaternion::Euler(15, 0, 0) * Vector3(0, 0.86f, 0), Quaternion::Euler(15, 0, 0),
                           {-1.5f, 1.5f});
    for (WheelCollider* w : Wheels(car)) {
        w->brakeTorque = 3000;
        w->forwardFriction.extremumSlip = w->forwardFriction.extremumValue = 0;
        w->sidewaysFriction.extremumSlip = w->sidewaysFriction.extremumValue = 0;
    }
    Step(25);
    float v0 = Speed(car);
    const float t = 2;
    Step(static_cast<int>(t / Time::kFixedDeltaTime));
    // Nothing but gravity along the slope: a = g sin 15°.
    EXPECT_NEAR(Speed(car) - v0, 9.81f * kSin15 * t, 0.1f);
}

TEST_F(VehicleTest, SteeredFrontWheelsTurnTheCar) {
    Ground();
    SceneObject* car = Car("Car", {0, 0.86f, 0}, Quaternion::identity, {-1.5f, 1.5f});
    Step(50);
    auto wheels = Wheels(car);
    for (WheelCollider* w : wheels) w->motorTorque = 300;
    for (WheelCollider* w : wheels)
        if (w->GetTransform().LocalPosition().z > 0) w->steerAngle = 20;
    Step(150);
    float yaw = car->transform.EulerAngles().y;
    EXPECT_GT(yaw, 20);   // turned right
    EXPECT_LT(yaw, 180);
    EXPECT_GT(car->transform.Position().x, 1);
}

TEST_F(VehicleTest, SixWheelTruckPullsATrailer) {
    Ground();
    SceneObject* truck = Car("Truck", {0, 0.86f, 0}, Quaternion::identity, {-1.5f, 0, 1.5f}, 3000);
    SceneObject* trailer = Car("Trailer", {0, 0.86f, -5}, Quaternion::identity, {-1.2f}, 800);
    // A hitch behind the truck: the trailer's front turns freely about it.
    auto* hitch = trailer->AddComponent<ConfigurableJoint>();
    hitch->SetConnectedBody(truck->GetComponent<Rigidbody>());
    hitch->SetAnchor({0, 0, 2.5f});
    hitch->SetXMotion(ConfigurableJointMotion::Locked);
    hitch->SetYMotion(ConfigurableJointMotion::Locked);
    hitch->SetZMotion(ConfigurableJointMotion::Locked);
    // The trailer's front rests on the hitch; its one axle carries the back.
    Step(100);
    float gap = Vector3::Distance(truck->transform.Position(), trailer->transform.Position());
    EXPECT_NEAR(gap, 5, 0.05f);
    auto wheels = Wheels(truck);
    ASSERT_EQ(wheels.size(), 6u);
    for (WheelCollider* w : wheels) w->motorTorque = 900;
    Step(150);
    EXPECT_GT(Speed(truck), 3);
    EXPECT_NEAR(Speed(trailer), Speed(truck), 0.2f);
    EXPECT_NEAR(Vector3::Distance(truck->transform.Position(), trailer->transform.Position()), gap, 0.05f);
    for (WheelCollider* w : Wheels(trailer)) EXPECT_TRUE(w->IsGrounded());
    EXPECT_NEAR(trailer->transform.Position().x, 0, 0.05f);
}

}  // namespace
}  // namespace vs::test
