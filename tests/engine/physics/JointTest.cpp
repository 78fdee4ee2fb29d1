// Joints: fixed, hinge (limits, motor, spring), spring (mass scale), configurable (target rotation), removal.
#include <cmath>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/SpringJoint.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace vs::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    static SceneObject* Body(const std::string& name, const Vector3& position, float mass = 1, bool gravity = true) {
        SceneObject* o = Box(name, position, {1, 1, 1}, mass);
        o->GetComponent<Rigidbody>()->SetUseGravity(gravity);
        return o;
    }
};

TEST_F(JointTest, FixedJointHoldsABodyInTheAirAndLetsGoAtOnce) {
    SceneObject* lamp = Body("Lamp", {0, 5, 0});
    auto* joint = lamp->AddComponent<FixedJoint>();
    Step(50);
    EXPECT_TRUE(joint->IsHolding());
    EXPECT_NEAR(lamp->transform.Position().y, 5, 1e-3f);
    DestroyImmediate(joint);
    Step(25);
    EXPECT_LT(lamp->transform.Position().y, 4.5f);
}

TEST_F(JointTest, FixedJointKeepsTwoBodiesTogether) {
    SceneObject* a = Body("A", {0, 5, 0});
    SceneObject* b = Body("B", {1.5f, 5, 0});
    b->AddComponent<FixedJoint>()->SetConnectedBody(a->GetComponent<Rigidbody>());
    a->GetComponent<Rigidbody>()->AddForce({0, 0, 3}, ForceMode::VelocityChange);
    Step(30);
    EXPECT_NEAR(Vector3::Distance(a->transform.Position(), b->transform.Position()), 1.5f, 0.01f);
    EXPECT_NEAR(b->transform.Position().y - a->transform.Position().y, 0, 0.05f);
    EXPECT_LT(a->transform.Position().y, 4);  // they fall together
    // Joined bodies do not collide with each other by default: overlapping them would otherwise push them apart.
}

TEST_F(JointTest, HingeTurnsAboutItsAxisOnly) {
    SceneObject* door = Body("Door", {0, 2, 0}, 1, false);
    auto* hinge = door->AddComponent<HingeJoint>();
    hinge->SetAnchor({-0.5f, 0, 0});
    hinge->SetAxis(Vector3::up);
    auto* rb = door->GetComponent<Rigidbody>();
    rb->AddForceAtPosition({0, 0, 1}, {0.5f, 2, 0}, ForceMode::Impulse);
    Step(10);
    // The anchor stays put; the door swings about y. The impulse is 1 N·s at 1 m from the anchor, about which the
    // 1 kg unit box has an inertia of 1/6 + 0.5² = 5/12 kg·m²: 2.4 rad/s (less a little angular drag).
    Vector3 anchorNow = door->transform.TransformPoint({-0.5f, 0, 0});
    EXPECT_NEAR(Vector3::Distance(anchorNow, {-0.5f, 2, 0}), 0, 5e-3f);
    EXPECT_NEAR(door->transform.Up().y, 1, 1e-4f);
    EXPECT_NEAR(rb->AngularVelocity().y, -2.4f, 0.1f);
    // Pushed at +x toward +z it turns by a negative angle about up: the hinge reads the door's own turn.
    float yaw = door->transform.EulerAngles().y;
    EXPECT_LT(hinge->Angle(), -5);
    EXPECT_NEAR(hinge->Angle(), yaw > 180 ? yaw - 360 : yaw, 0.5f);
    EXPECT_LT(hinge->Velocity(), 0);
}

TEST_F(JointTest, HingeLimitsMotorAndSpring) {
    SceneObject* a = Body("Limited", {0, 2, 0}, 1, false);
    auto* limited = a->AddComponent<HingeJoint>();
    limited->SetAxis(Vector3::up);
    limited->SetUseLimits(true);
    limited->SetLimits({-30, 30, 0});
    a->GetComponent<Rigidbody>()->SetAngularVelocity({0, 5, 0});

    SceneObject* b = Body("Motor", {5, 2, 0}, 1, false);
    auto* motor = b->AddComponent<HingeJoint>();
    motor->SetAxis(Vector3::up);
    motor->SetUseMotor(true);
    motor->SetMotor({90, 100, false});  // 90 degrees per second

    SceneObject* c = Body("Spring", {10, 2, 0}, 1, false);
    auto* spring = c->AddComponent<HingeJoint>();
    spring->SetAxis(Vector3::up);
    spring->SetUseSpring(true);
    spring->SetSpring({50, 5, 45});
    Step(100);
    EXPECT_NEAR(limited->Angle(), 30, 1.5f);
    EXPECT_NEAR(motor->Velocity(), 90, 1);
    EXPECT_NEAR(spring->Angle(), 45, 2);
}

TEST_F(JointTest, SpringPullsWithTheMassScale) {
    // Two bodies 3 m apart, the spring wants them within 1 m; the heavily scaled side barely moves.
    SceneObject* anchor = Body("Anchor", {0, 5, 0}, 1, false);
    SceneObject* balloon = Body("Balloon", {3, 5, 0}, 1, false);
    auto* spring = balloon->AddComponent<SpringJoint>();
    spring->SetConnectedBody(anchor->GetComponent<Rigidbody>());
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->SetConnectedAnchor(Vector3::zero);
    spring->SetSpring(100);
    spring->SetDamper(20);
    spring->SetMaxDistance(1);
    spring->SetConnectedMassScale(1000);
    Step(200);
    float distance = Vector3::Distance(anchor->transform.Position(), balloon->transform.Position());
    EXPECT_NEAR(distance, 1, 0.05f);
    EXPECT_LT(std::fabs(anchor->transform.Position().x), 0.01f);
    EXPECT_NEAR(balloon->transform.Position().x, 1, 0.05f);
}

TEST_F(JointTest, SpringWithEqualScalesMeetsInTheMiddle) {
    SceneObject* a = Body("A", {-2, 5, 0}, 1, false);
    SceneObject* b = Body("B", {2, 5, 0}, 1, false);
    auto* spring = b->AddComponent<SpringJoint>();
    spring->SetConnectedBody(a->GetComponent<Rigidbody>());
    spring->SetAutoConfigureConnectedAnchor(false);
    spring->SetConnectedAnchor(Vector3::zero);
    spring->SetSpring(200);
    spring->SetDamper(40);
    Step(300);
    EXPECT_NEAR(a->transform.Position().x, 0, 0.05f);
    EXPECT_NEAR(b->transform.Position().x, 0, 0.05f);
}

TEST_F(JointTest, ConfigurableJointDrivesToTheTargetRotation) {
    SceneObject* head = Body("Head", {0, 3, 0}, 1, false);
    auto* joint = head->AddComponent<ConfigurableJoint>();
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    joint->SetAxis(Vector3::right);
    joint->SetSecondaryAxis(Vector3::up);
    joint->SetAngularYZDrive({40, 8, 1e6f});
    joint->SetAngularXDrive({40, 8, 1e6f});
    joint->SetTargetRotation(Quaternion::Euler(0, 60, 0));
    Step(200);
    EXPECT_NEAR(head->transform.EulerAngles().y, 60, 2);
    EXPECT_NEAR(head->transform.Position().y, 3, 1e-3f);
    joint->SetTargetRotation(Quaternion::identity);
    Step(200);
    float yaw = head->transform.EulerAngles().y;
    EXPECT_NEAR(yaw > 180 ? yaw - 360 : yaw, 0, 2);
}

TEST_F(JointTest, JointOnADestroyedConnectedBodyLetsGo) {
    SceneObject* a = Body("A", {0, 5, 0});
    a->GetComponent<Rigidbody>()->SetKinematic(true);
    SceneObject* b = Body("B", {2, 5, 0});
    auto* joint = b->AddComponent<FixedJoint>();
    joint->SetConnectedBody(a->GetComponent<Rigidbody>());
    Step(10);
    EXPECT_NEAR(b->transform.Position().y, 5, 0.01f);
    DestroyImmediate(a);
    Step(25);
    // With its connected body gone the joint holds B to the world where it was.
    EXPECT_TRUE(joint->IsHolding());
    EXPECT_NEAR(b->transform.Position().y, 5, 0.01f);
}

TEST_F(JointTest, BreakForceLetsGoAndRemovesTheJoint) {
    SceneObject* lamp = Body("Lamp", {0, 5, 0}, 10);
    auto* joint = lamp->AddComponent<FixedJoint>();
    joint->SetBreakForce(50);  // less than its weight
    Step(5);
    EXPECT_EQ(lamp->GetComponent<FixedJoint>(), nullptr);
    Step(25);
    EXPECT_LT(lamp->transform.Position().y, 4.5f);
}

}  // namespace
}  // namespace vs::test
