// Trigger and collision messages: timing, the exact enter/stay/exit sequence, who takes part, what a collision
// carries, and delivery rules (disabled components, disabled colliders, destroyed objects, child colliders).
#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace vs::test {
namespace {

constexpr float dt = Time::kFixedDeltaTime;
constexpr float g = 9.81f;

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, FallingSphereTouchesInTheStepAfterItReachesTheGround) {
    // Free fall: after n steps the sphere has dropped g dt² n(n+1)/2. The first step that ends below the ground is s;
    // the contact is found by the next step's collision detection, which reports it with the velocity of the
    // start of that step, g dt s.
    const float y0 = 3.0f, r = 0.5f, mass = 2.0f;
    int s = 1;
    while (y0 - g * dt * dt * s * (s + 1) / 2 - r > 0) ++s;
    const float gapBefore = y0 - g * dt * dt * (s - 1) * s / 2 - r;
    ASSERT_GT(gapBefore, 0.02f) << "the step before must end clear of the contact distance";

    Ground();
    SceneObject* ball = Sphere("Ball", {0, y0, 0}, r, mass);
    auto* ballSpy = ball->AddComponent<MessageSpy>();
    auto* groundSpy = FindObject("Ground")->AddComponent<MessageSpy>();
    Step(s + 3);

    auto enters = ballSpy->Of("CollisionEnter");
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(enters[0].step, s + 1);
    EXPECT_EQ(enters[0].other, "Ground");
    const float impact = g * dt * s;
    // Seen from the ball: the ground comes at it from below, and the normal points out of the ground at it.
    EXPECT_NEAR(enters[0].relativeVelocity.y, impact, 1e-3f);
    EXPECT_NEAR(enters[0].relativeVelocity.x, 0, 1e-5f);
    EXPECT_NEAR(enters[0].normal.y, 1, 1e-4f);
    EXPECT_GT(enters[0].contacts, 0);
    EXPECT_GE(enters[0].impulse.y, mass * impact * 0.99f);
    EXPECT_NEAR(enters[0].impulse.x, 0, 1e-3f);

    auto mirrored = groundSpy->Of("CollisionEnter");
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_EQ(mirrored[0].step, s + 1);
    EXPECT_EQ(mirrored[0].other, "Ball");
    EXPECT_NEAR(mirrored[0].relativeVelocity.y, -impact, 1e-3f);
    EXPECT_NEAR(mirrored[0].normal.y, -1, 1e-4f);
    EXPECT_NEAR(mirrored[0].impulse.y, -enters[0].impulse.y, 1e-4f);
    EXPECT_EQ(ballSpy->Summary(), "CollisionEnter:Ground@" + std::to_string(s + 1) + " CollisionStay:Ground@" +
                                      std::to_string(s + 2) + "-" + std::to_string(s + 3));
}

/// Moves its object along x by a fixed amount each physics step.
class Mover : public Behaviour<Mover> {
public:
    float start = -4.9f;
    float speed = 0.3f;  // metres per step
    int steps = 0;
    void FixedUpdate() override {
        ++steps;
        GetTransform().SetPosition({start + speed * steps, 0, 0});
    }
};

enum class MoverBody { None, Kinematic };

struct PassCase {
    const char* name;
    MoverBody body;
    bool moverTrigger;
    bool gateTrigger;
    void (*setup)(SceneObject& mover, SceneObject& gate);
    const char* kind;  // "Trigger", "" for no messages
};

class GatePass : public PhysicsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(GatePass, SendsTheExactSequence) {
    // A 1 m box moves through a 2 m box at x = 0 at 0.3 m per step from x = -4.9: they overlap while |x| < 1.5,
    // which is in steps 12 to 21.
    const PassCase& c = GetParam();
    SceneObject* gate = Box("Gate", {0, 0, 0}, {2, 2, 2}, 0, c.gateTrigger);
    SceneObject* mover = Box("Mover", {-4.9f, 0, 0}, {1, 1, 1}, 0, c.moverTrigger);
    if (c.body == MoverBody::Kinematic) mover->AddComponent<Rigidbody>()->SetKinematic(true);
    mover->AddComponent<Mover>();
    c.setup(*mover, *gate);
    auto* moverSpy = mover->AddComponent<MessageSpy>();
    auto* gateSpy = gate->AddComponent<MessageSpy>();
    Step(30);
    std::string k = c.kind;
    std::string expectMover = k.empty() ? "" : k + "Enter:Gate@12 " + k + "Stay:Gate@13-21 " + k + "Exit:Gate@22";
    std::string expectGate = k.empty() ? "" : k + "Enter:Mover@12 " + k + "Stay:Mover@13-21 " + k + "Exit:Mover@22";
    EXPECT_EQ(moverSpy->Summary(), expectMover) << c.name;
    EXPECT_EQ(gateSpy->Summary(), expectGate) << c.name;
}

void NoSetup(SceneObject&, SceneObject&) {}
void IgnoreLayers(SceneObject& m, SceneObject& gate) {
    m.layer = 8;
    gate.layer = 9;
    Physics::IgnoreLayerCollision(8, 9);
}
void IgnoreLayersButInclude(SceneObject& m, SceneObject& gate) {
    IgnoreLayers(m, gate);
    m.GetComponent<Rigidbody>()->SetIncludeLayers(1u << 9);
}
void ExcludeGateLayer(SceneObject& m, SceneObject& gate) {
    gate.layer = 9;
    m.GetComponent<Rigidbody>()->SetExcludeLayers(1u << 9);
}
void IgnorePair(SceneObject& m, SceneObject& gate) {
    Physics::IgnoreCollision(*m.GetComponent<BoxCollider>(), *gate.GetComponent<BoxCollider>());
}
void LayerChangedLater(SceneObject& m, SceneObject& gate) {
    // Matrix set first, layer given after the objects joined the world: the change is picked up.
    Physics::IgnoreLayerCollision(8, 9);
    gate.layer = 9;
    m.layer = 8;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, GatePass,
    ::testing::Values(
        PassCase{"kinematic_through_trigger", MoverBody::Kinematic, false, true, NoSetup, "Trigger"},
        PassCase{"kinematic_trigger_through_solid", MoverBody::Kinematic, true, false, NoSetup, "Trigger"},
        PassCase{"kinematic_trigger_through_trigger", MoverBody::Kinematic, true, true, NoSetup, "Trigger"},
        PassCase{"static_through_trigger", MoverBody::None, false, true, NoSetup, ""},
        PassCase{"kinematic_through_static_solid", MoverBody::Kinematic, false, false, NoSetup, ""},
        PassCase{"layers_ignored", MoverBody::Kinematic, false, true, IgnoreLayers, ""},
        PassCase{"layers_ignored_but_included", MoverBody::Kinematic, false, true, IgnoreLayersButInclude, "Trigger"},
        PassCase{"layer_excluded_by_body", MoverBody::Kinematic, false, true, ExcludeGateLayer, ""},
        PassCase{"pair_ignored", MoverBody::Kinematic, false, true, IgnorePair, ""},
        PassCase{"layers_changed_after_joining", MoverBody::Kinematic, false, true, LayerChangedLater, ""}),
    [](const ::testing::TestParamInfo<PassCase>& p) { return std::string(p.param.name); });

TEST_F(ContactTest, CollisionSequenceEndsWithOneExit) {
    Ground();
    SceneObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    auto* spy = box->AddComponent<MessageSpy>();
    Step(10);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({0, 5, 0});
    Step(10);
    ASSERT_GE(spy->heard.size(), 3u);
    EXPECT_EQ(spy->heard.front().what, "CollisionEnter");
    EXPECT_EQ(spy->heard.front().step, 1);
    EXPECT_EQ(spy->heard.back().what, "CollisionExit");
    EXPECT_EQ(spy->heard.back().contacts, 0);
    EXPECT_LE(spy->heard.back().step, 12);
    for (size_t i = 1; i + 1 < spy->heard.size(); ++i) {
        EXPECT_EQ(spy->heard[i].what, "CollisionStay");
        EXPECT_EQ(spy->heard[i].step, spy->heard[i - 1].step + 1) << "one stay per step";
    }
}

TEST_F(ContactTest, TwoStaticCollidersNeverTouch) {
    SceneObject* a = Box("A", {0, 0, 0}, {2, 2, 2});
    Box("B", {0.5f, 0, 0}, {2, 2, 2}, 0, true);
    auto* spy = a->AddComponent<MessageSpy>();
    Step(5);
    EXPECT_TRUE(spy->heard.empty());
}

TEST_F(ContactTest, MessagesSkipDisabledComponentsAndDisablingRaisesExit) {
    SceneObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    SceneObject* visitor = Box("Visitor", {0, 0, 0}, {1, 1, 1}, 1);
    visitor->GetComponent<Rigidbody>()->SetKinematic(true);
    auto* zoneSpy = zone->AddComponent<MessageSpy>();
    auto* visitorSpy = visitor->AddComponent<MessageSpy>();
    auto* asleep = visitor->AddComponent<MessageSpy>();
    asleep->SetEnabled(false);
    Step(3);
    auto* collider = visitor->GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    Step(2);
    collider->SetEnabled(true);
    Step(2);
    visitor->SetActive(false);
    Step(2);
    EXPECT_EQ(zoneSpy->Summary(),
              "TriggerEnter:Visitor@1 TriggerStay:Visitor@2-3 TriggerExit:Visitor@4 "
              "TriggerEnter:Visitor@6 TriggerStay:Visitor@7 TriggerExit:Visitor@8");
    // The visitor's object stays active while only its collider is off, so it hears its own exit; once the object
    // is inactive its components hear nothing.
    EXPECT_EQ(visitorSpy->Summary(),
              "TriggerEnter:Zone@1 TriggerStay:Zone@2-3 TriggerExit:Zone@4 TriggerEnter:Zone@6 TriggerStay:Zone@7");
    EXPECT_TRUE(asleep->heard.empty());
}

TEST_F(ContactTest, DestroyedColliderRaisesNoExit) {
    SceneObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, 0, true);
    SceneObject* visitor = Box("Visitor", {0, 0, 0}, {1, 1, 1}, 1);
    visitor->GetComponent<Rigidbody>()->SetKinematic(true);
    auto* zoneSpy = zone->AddComponent<MessageSpy>();
    Step(2);
    Destroy(visitor);  // takes effect at the end of the next frame, after its step 3
    Step(3);
    EXPECT_EQ(zoneSpy->Summary(), "TriggerEnter:Visitor@1 TriggerStay:Visitor@2-3");
}

TEST_F(ContactTest, ChildColliderMessagesAlsoReachTheBodysObject) {
    Ground();
    SceneObject* cart = Make("Cart", {0, 1, 0});
    cart->AddComponent<Rigidbody>();
    SceneObject* wheel = SceneObject::Create("Wheel", &cart->transform);
    wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* cartSpy = cart->AddComponent<MessageSpy>();
    auto* wheelSpy = wheel->AddComponent<MessageSpy>();
    auto* groundSpy = FindObject("Ground")->AddComponent<MessageSpy>();
    Step(30);
    ASSERT_EQ(wheelSpy->Of("CollisionEnter").size(), 1u);
    ASSERT_EQ(cartSpy->Of("CollisionEnter").size(), 1u);
    EXPECT_EQ(cartSpy->Of("CollisionEnter")[0].step, wheelSpy->Of("CollisionEnter")[0].step);
    ASSERT_EQ(groundSpy->Of("CollisionEnter").size(), 1u);
    EXPECT_EQ(groundSpy->Of("CollisionEnter")[0].other, "Wheel");
}

/// Destroys whatever it collides with, at once.
class Crusher : public Behaviour<Crusher> {
public:
    void OnCollisionEnter(const Collision& c) override { DestroyImmediate(c.gameObject); }
};

TEST_F(ContactTest, ObjectDestroyedDuringDeliveryIsNotReportedFurther) {
    SceneObject* ball = Sphere("Ball", {0, 0.6f, 0}, 0.5f, 1);
    ball->AddComponent<Crusher>();
    auto* after = ball->AddComponent<MessageSpy>();
    SceneObject* victim = Box("Victim", {0, -0.5f, 0}, {4, 1, 4});
    auto* victimSpy = victim->AddComponent<MessageSpy>();
    Step(20);
    EXPECT_TRUE(after->heard.empty());
    (void)victimSpy;  // destroyed with its object
    EXPECT_EQ(FindObject("Victim"), nullptr);
}

TEST_F(ContactTest, ContactPointsLieOnTheSurfaceBetweenTheShapes) {
    Ground();
    SceneObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 1);
    struct Probe : Behaviour<Probe> {
        std::vector<ContactPoint> points;
        void OnCollisionStay(const Collision& c) override {
            points.assign(c.contacts.begin(), c.contacts.end());
            EXPECT_EQ(c.thisCollider, GetComponent<BoxCollider>());
            EXPECT_EQ(c.collider->Owner().name, "Ground");
        }
    };
    auto* probe = box->AddComponent<Probe>();
    Step(20);
    ASSERT_EQ(probe->points.size(), 4u);  // the four bottom corners
    for (const ContactPoint& p : probe->points) {
        EXPECT_NEAR(p.point.y, 0, 0.01f);
        EXPECT_NEAR(std::fabs(p.point.x), 0.5f, 0.01f);
        EXPECT_NEAR(std::fabs(p.point.z), 0.5f, 0.01f);
        EXPECT_NEAR(p.normal.y, 1, 1e-4f);
        EXPECT_LE(p.separation, 0.001f);
        EXPECT_EQ(p.otherCollider->Owner().name, "Ground");
    }
}

}  // namespace
}  // namespace vs::test
