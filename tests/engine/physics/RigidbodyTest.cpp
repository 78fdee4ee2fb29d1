// Rigid bodies: free fall, forces in every mode, freezes, drag, kinematic moves, teleports, run-time adding and
// removing, compounds of child colliders, bad input.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace vs::test {
namespace {

// Drives rigid bodies through fixed steps and compares their motion with values worked out by
// hand. Most tests build a body with the fixture's helpers, step once so that the simulation has
// it, make their calls, and then read the velocity or transform either at once or after more
// steps. That difference matters: impulses and velocity changes show immediately, while forces
// wait for the step. Two tables cover the force modes and the calls made while a change to the
// body is still pending; the later tests cover kinematic motion, adding and removing bodies,
// compounds, sleep and refused input.
constexpr float dt = Time::kFixedDeltaTime;

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FreeFallFollowsTheStepIntegration) {
    // v(n) = g dt n and y(n) = y0 + g dt² n(n+1)/2 (velocity first, then position, each step).
    SceneObject* ball = Sphere("Ball", {0, 50, 0}, 0.5f, 1);
    // Twenty steps of 0.02 s give -9.81 * 0.4 = -3.924 m/s and y = 50 - 9.81 * 0.0004 * 210, about
    // 49.176. The continuous formula g t² / 2 would give about 49.215, which the 1e-3 tolerance
    // rejects, so a change of integration order fails here.
    Step(20);
    const float g = -9.81f;
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->Velocity().y, g * dt * 20, 1e-4f);
    EXPECT_NEAR(ball->transform.Position().y, 50 + g * dt * dt * 20 * 21 / 2, 1e-3f);
    EXPECT_FLOAT_EQ(ball->transform.Position().x, 0);
}

// One push of 10 units along x in a given mode, as a force or a torque, with the resulting change
// for the body built in the test.
struct ForceCase {
    const char* name;
    ForceMode mode;
    bool torque;
    float expectedChange;  // velocity (or angular velocity) change along x after one step
};

class ForceModes : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheirUnits) {
    const ForceCase& c = GetParam();
    // Mass 2, sphere radius 1: inertia 2/5 m r² = 0.8.
    SceneObject* o = Sphere("Body", {0, 0, 0}, 1, 2);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Damping would shrink the angular velocity during the step and blur the expected values.
    rb->SetAngularDrag(0);
    // The body is at rest after this step, so the velocity read at the end is itself the change.
    Step();
    if (c.torque)
        rb->AddTorque({10, 0, 0}, c.mode);
    else
        rb->AddForce({10, 0, 0}, c.mode);
    // Needed for the Force and Acceleration modes, which take effect over a step; the two instant
    // modes keep their value through it.
    Step();
    float change = c.torque ? rb->AngularVelocity().x : rb->Velocity().x;
    EXPECT_NEAR(change, c.expectedChange, 1e-4f) << c.name;
}

// Force and Impulse divide by mass 2 or inertia 0.8, the other two modes do not; Force and
// Acceleration also multiply by the step. So a force of 10 gives 10 / 2 * 0.02 = 0.1 m/s, and an
// angular impulse of 10 gives 10 / 0.8 = 12.5 rad/s.
INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ForceCase{"force", ForceMode::Force, false, 10.0f / 2 * dt},
                                           ForceCase{"acceleration", ForceMode::Acceleration, false, 10.0f * dt},
                                           ForceCase{"impulse", ForceMode::Impulse, false, 10.0f / 2},
                                           ForceCase{"velocity change", ForceMode::VelocityChange, false, 10.0f},
                                           ForceCase{"torque", ForceMode::Force, true, 10.0f / 0.8f * dt},
                                           ForceCase{"angular acceleration", ForceMode::Acceleration, true, 10.0f * dt},
                                           ForceCase{"angular impulse", ForceMode::Impulse, true, 10.0f / 0.8f},
                                           ForceCase{"angular velocity change", ForceMode::VelocityChange, true,
                                                     10.0f}),
                         [](const ::testing::TestParamInfo<ForceCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameterised test names, so the spaces must go.
                             std::string n = p.param.name;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(RigidbodyTest, ImpulsesShowAtOnceAndForcesAtTheStep) {
    SceneObject* o = Sphere("Body", {0, 0, 0}, 0.5f, 4);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Step();
    // 8 N s on 4 kg gives 2 m/s, readable before a step has run.
    rb->AddForce({8, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->Velocity().x, 2, 1e-5f);
    // The force is held until the step, so the velocity still reads 2. The step then adds 400 / 4
    // * 0.02 = 2 m/s, for 4 in total.
    rb->AddForce({400, 0, 0});
    EXPECT_NEAR(rb->Velocity().x, 2, 1e-5f);
    Step();
    EXPECT_NEAR(rb->Velocity().x, 2 + 400.0f / 4 * dt, 1e-4f);
    Step();  // forces last one step
    EXPECT_NEAR(rb->Velocity().x, 2 + 400.0f / 4 * dt, 1e-4f);
}

// Changes that rebuild the body at the next step (mode, mass, constraints, a body added this frame), followed in
// the same frame by a call that acts on the simulated body: the call must see the changed body.
struct PendingCase {
    const char* name;
    bool startKinematic;                  // the body is built kinematic before the frame
    bool addedThisFrame;                  // the body is added in the frame itself (else built by a step first)
    std::function<void(Rigidbody&)> act;  // the frame's calls
    Vector3 velocity;                     // after the step, m/s
    Vector3 angularVelocity;              // after the step, rad/s
    bool atOnce;                          // the velocity reads so right after the calls
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the same namespace as PendingCase. Without it the struct would be dumped as raw bytes.
void PrintTo(const PendingCase& c, std::ostream* os) { *os << c.name; }

class PendingChanges : public RigidbodyTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(PendingChanges, ReachTheCallsMadeBeforeTheStep) {
    const PendingCase& c = GetParam();
    // Sphere of radius 1: inertia 2/5 m r² = 0.4 m.
    SceneObject* o = Make("Body", {0, 0, 0});
    o->AddComponent<SphereCollider>()->SetRadius(1);
    // Shared by both paths, so a body built before the frame and one added within it start with
    // the same settings.
    auto body = [&] {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0);
        rb->SetKinematic(c.startKinematic);
        return rb;
    };
    // For addedThisFrame the step below runs with the collider alone, and the body is added after
    // it. Otherwise the step builds the body first, and the calls then change an existing one.
    Rigidbody* rb = c.addedThisFrame ? nullptr : body();
    Step();
    if (!rb) rb = body();
    c.act(*rb);
    // A plain force shows in the velocity only after the step, so its row turns this early check
    // off.
    if (c.atOnce) {
        EXPECT_EQ(rb->Velocity(), c.velocity) << c.name;
        EXPECT_EQ(rb->AngularVelocity(), c.angularVelocity) << c.name;
    }
    Step();
    EXPECT_EQ(rb->Velocity(), c.velocity) << c.name;
    EXPECT_EQ(rb->AngularVelocity(), c.angularVelocity) << c.name;
    // The body starts at the origin and has moved for a single step, so x is velocity times dt: 5
    // m/s gives 0.1 m. A velocity applied late or twice would show here.
    EXPECT_NEAR(o->transform.Position().x, c.velocity.x * dt, 1e-6f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PendingChanges,
    ::testing::Values(
        PendingCase{"dynamic_then_velocity_change", true, false,
                    [](Rigidbody& rb) {
                        // The switch to dynamic is still pending when the velocity change arrives,
                        // and the push must not be lost to the kinematic state.
                        rb.SetKinematic(false);
                        rb.AddForce({3, 0, 0}, ForceMode::VelocityChange);
                    },
                    {3, 0, 0}, {}, true},
        PendingCase{"dynamic_then_set_velocity", true, false,
                    [](Rigidbody& rb) {
                        rb.SetKinematic(false);
                        // Both velocities are set on a body whose switch to dynamic is pending;
                        // the rebuild at the step must carry them over.
                        rb.SetVelocity({0, 0, 2});
                        rb.SetAngularVelocity({1, 0, 0});
                    },
                    {0, 0, 2}, {1, 0, 0}, true},
        PendingCase{"dynamic_then_force", true, false,
                    [](Rigidbody& rb) {
                        // The expected 10 * dt = 0.2 m/s is for a mass of 1, which this row does
                        // not set.
                        rb.SetKinematic(false);
                        rb.AddForce({10, 0, 0});
                    },
                    {10 * dt, 0, 0}, {}, false},
        PendingCase{"mass_then_impulse", false, false,
                    [](Rigidbody& rb) {
                        // The impulses must divide by the new mass: 8 / 4 = 2 m/s, and with
                        // inertia 0.4 * 4 = 1.6, 8 / 1.6 = 5 rad/s.
                        rb.SetMass(4);
                        rb.AddForce({8, 0, 0}, ForceMode::Impulse);
                        rb.AddTorque({0, 0, 8}, ForceMode::Impulse);
                    },
                    {8.0f / 4, 0, 0}, {0, 0, 8 / (0.4f * 4)}, true},
        PendingCase{"mass_and_freeze_then_velocity_change", false, false,
                    [](Rigidbody& rb) {
                        // The mass does not affect a velocity change, but the freezes do: the push
                        // {1, 1, 0} loses x and the spin {1, 1, 1} loses z, even before the step.
                        rb.SetMass(2);
                        rb.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationZ);
                        rb.AddForce({1, 1, 0}, ForceMode::VelocityChange);
                        rb.AddTorque({1, 1, 1}, ForceMode::VelocityChange);
                    },
                    {0, 1, 0}, {1, 1, 0}, true},
        PendingCase{"added_then_mass_and_impulse", false, true,
                    [](Rigidbody& rb) {
                        // The body has not been through a step when its mass changes, yet the
                        // impulse must use 2 kg: 8 / 2 = 4 m/s.
                        rb.SetMass(2);
                        rb.AddForce({8, 0, 0}, ForceMode::Impulse);
                    },
                    {8.0f / 2, 0, 0}, {}, true},
        PendingCase{"added_then_angular_velocity_change", false, true,
                    [](Rigidbody& rb) { rb.AddTorque({0, 6, 0}, ForceMode::VelocityChange); }, {}, {0, 6, 0}, true},
        PendingCase{"added_then_velocity_and_another_collider", false, true,
                    [](Rigidbody& rb) {
                        // The collider comes after the velocity and changes the body's shape, so
                        // whatever is redone for it must keep the 5 m/s.
                        rb.SetVelocity({5, 0, 0});
                        rb.Owner().AddComponent<BoxCollider>();
                    },
                    {5, 0, 0}, {}, true}),
    [](const ::testing::TestParamInfo<PendingCase>& p) { return std::string(p.param.name); });

TEST_F(RigidbodyTest, SleepAfterAMassChangeHolds) {
    SceneObject* o = Sphere("Body", {0, 0, 0}, 0.5f, 1);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Step();
    // Order matters: the mass change is still pending when Sleep is called. Applying it at the
    // next step must neither wake the body nor bring back its earlier 1 m/s.
    rb->SetMass(3);
    rb->Sleep();
    Step();
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_EQ(rb->Velocity(), Vector3::zero);
}

TEST_F(RigidbodyTest, RelativeForcesUseTheBodysAxes) {
    SceneObject* o = Sphere("Body", {0, 0, 0}, 0.5f, 1);
    o->transform.SetRotation(Quaternion::Euler(0, 90, 0));  // forward turns to right
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // Lets the simulation take up the rotation before the force is turned into world axes.
    Step();
    // Body forward, (0, 0, 1), is world (1, 0, 0) after the 90° yaw. A velocity change can be read
    // without another step.
    rb->AddRelativeForce(Vector3::forward, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-5f);
    EXPECT_NEAR(rb->Velocity().z, 0, 1e-5f);
}

TEST_F(RigidbodyTest, FreezeFlagsStopTheirAxes) {
    SceneObject* a = Sphere("FreezeX", {0, 0, 0}, 0.5f, 1);
    SceneObject* all = Sphere("FreezeAll", {5, 0, 0}, 0.5f, 1);
    a->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionX |
                                                 RigidbodyConstraints::FreezeRotation);
    // 126 is 2 + 4 + 8 + 16 + 32 + 64, six flags at once; the checks below expect neither movement
    // nor rotation, gravity included.
    all->GetComponent<Rigidbody>()->SetConstraints(static_cast<RigidbodyConstraints>(126));
    Step();
    for (SceneObject* o : {a, all}) {
        auto* rb = o->GetComponent<Rigidbody>();
        rb->AddForce({5, 0, 5}, ForceMode::VelocityChange);
        rb->AddTorque({3, 3, 3}, ForceMode::VelocityChange);
    }
    // Over 0.2 s the free z axis covers about 5 * 0.2 = 1 m and gravity lowers y by about 0.22 m,
    // so the loose bounds show that FreezeX holds x and the rotation but leaves the other two axes
    // free.
    Step(10);
    EXPECT_FLOAT_EQ(a->transform.Position().x, 0);
    EXPECT_GT(a->transform.Position().z, 0.5f);
    EXPECT_LT(a->transform.Position().y, -0.1f);
    EXPECT_TRUE(a->transform.Rotation() == Quaternion::identity);
    EXPECT_EQ(all->transform.Position(), Vector3(5, 0, 0));
    EXPECT_TRUE(all->transform.Rotation() == Quaternion::identity);
}

TEST_F(RigidbodyTest, DragDividesTheVelocityEachStep) {
    SceneObject* o = Sphere("Body", {0, 0, 0}, 0.5f, 1);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetDrag(5);
    rb->SetVelocity({10, 0, 0});
    Step(3);
    // Each step divides by 1 + 5 * 0.02 = 1.1, so three steps leave 10 / 1.331, about 7.513.
    // Exponential decay would give about 7.408 and fail.
    EXPECT_NEAR(rb->Velocity().x, 10 / std::pow(1 + 5 * dt, 3.0f), 1e-3f);
}

TEST_F(RigidbodyTest, ExplosionPushesAwayWithLinearFalloff) {
    // The falloff uses the distance to the body's centre, 2 m. Measured to the surface at 1.5 m,
    // the result would be 42.5 m/s instead of 40.
    SceneObject* near = Sphere("Near", {2, 0, 0}, 0.5f, 2);
    // Even the nearest point of this sphere, at z 10.5, lies beyond the radius of 10.
    SceneObject* far = Sphere("Far", {0, 0, 11}, 0.5f, 2);
    for (SceneObject* o : {near, far}) o->GetComponent<Rigidbody>()->SetUseGravity(false);
    Step();
    for (SceneObject* o : {near, far})
        o->GetComponent<Rigidbody>()->AddExplosionForce(100, Vector3::zero, 10, 0, ForceMode::Impulse);
    // 100 * (1 - 2/10) / 2 kg along +x; the far one is outside the radius.
    EXPECT_NEAR(near->GetComponent<Rigidbody>()->Velocity().x, 40, 1e-4f);
    EXPECT_EQ(far->GetComponent<Rigidbody>()->Velocity(), Vector3::zero);
}

TEST_F(RigidbodyTest, GravityCanBeTurnedOffPerBodyAndChangedForAll) {
    SceneObject* floating = Sphere("Floating", {0, 0, 0}, 0.5f, 1);
    SceneObject* falling = Sphere("Falling", {5, 0, 0}, 0.5f, 1);
    floating->GetComponent<Rigidbody>()->SetUseGravity(false);
    // The new vector replaces the downward pull rather than adding to it: after five steps the
    // falling sphere has 2 * 0.02 * 5 = 0.2 m/s along x and its y has not changed.
    Physics::SetGravity({2, 0, 0});
    Step(5);
    EXPECT_EQ(floating->transform.Position(), Vector3(0, 0, 0));
    EXPECT_NEAR(falling->GetComponent<Rigidbody>()->Velocity().x, 2 * dt * 5, 1e-5f);
    EXPECT_NEAR(falling->transform.Position().y, 0, 1e-6f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    SceneObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1);
    auto* krb = pusher->GetComponent<Rigidbody>();
    krb->SetKinematic(true);
    SceneObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Step(5);
    // One small move per step lets the body derive a steady velocity from its transform. Forty
    // moves of 0.05 m take the pusher from x -2 to 0, so its front face ends at 0.5 and a crate in
    // contact has its centre near 1; the 0.95 bound allows slight overlap.
    for (int i = 0; i < 40; ++i) {
        pusher->transform.SetPosition(pusher->transform.Position() + Vector3(0.05f, 0, 0));
        Step();
    }
    // Moved 0.05 m per 0.02 s step: 2.5 m/s, and the crate was shoved ahead of it.
    EXPECT_NEAR(krb->Velocity().x, 2.5f, 1e-3f);
    EXPECT_NEAR(pusher->transform.Position().x, 0, 1e-4f);
    EXPECT_GT(crate->transform.Position().x, 0.95f);
}

TEST_F(RigidbodyTest, MovePositionMovesAKinematicBodyAtTheNextStep) {
    SceneObject* o = Box("Platform", {0, 0, 0}, {1, 1, 1}, 1);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetKinematic(true);
    Step();
    // This only records a target. The transform stays put until the step, which carries the body
    // there and reports the move as a velocity of 0.1 / 0.02 = 5 m/s.
    rb->MovePosition({0.1f, 0, 0});
    EXPECT_EQ(o->transform.Position(), Vector3::zero);
    Step();
    EXPECT_EQ(o->transform.Position(), Vector3(0.1f, 0, 0));
    EXPECT_NEAR(rb->Velocity().x, 0.1f / dt, 1e-3f);
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsAndKeepsTheVelocity) {
    SceneObject* o = Sphere("Body", {0, 10, 0}, 0.5f, 1);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Step();
    // On a dynamic body a transform write is a jump, not a motion: the velocity stays 1 m/s
    // instead of being derived from the 100 m covered. The next step then continues from the new
    // place, to x 100.02.
    o->transform.SetPosition({100, 10, 0});
    Step();
    EXPECT_NEAR(o->transform.Position().x, 100 + dt, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 1, 1e-6f);
}

TEST_F(RigidbodyTest, AddedAtRunTimeTakesOverTheObjectsColliders) {
    Ground();
    // Built without a mass, so the box has no body and stays at exactly y 3 until one is added.
    SceneObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    Step(5);
    EXPECT_EQ(crate->transform.Position().y, 3);
    crate->AddComponent<Rigidbody>();
    // One second is enough: falling 2.5 m takes about 0.71 s, after which the crate rests with its
    // centre half a metre above the ground.
    Step(50);
    EXPECT_NEAR(crate->transform.Position().y, 0.5f, 0.02f);
}

TEST_F(RigidbodyTest, DestroyedAtOnceLeavesTheWorldAtOnce) {
    SceneObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1}, 1);
    Step(3);
    EXPECT_EQ(World().BodyCount(), 1);
    // Taken after three steps of falling, so it is slightly below 3; the checks that follow are
    // relative to it.
    float y = crate->transform.Position().y;
    DestroyImmediate(crate->GetComponent<Rigidbody>());
    // Checked before a step, since the removal must not wait for one.
    EXPECT_EQ(World().BodyCount(), 0);
    Step(5);
    EXPECT_EQ(crate->transform.Position().y, y);  // its collider is static now
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
    EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, AddedAndRemovedInOneFrameLeavesNothing) {
    SceneObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    auto* rb = crate->AddComponent<Rigidbody>();
    // No step runs between adding and removing, so the pending body must be dropped too, or the
    // next step would build it and the crate would fall.
    DestroyImmediate(rb);
    Step(5);
    EXPECT_EQ(World().BodyCount(), 0);
    EXPECT_EQ(crate->transform.Position().y, 3);
}

TEST_F(RigidbodyTest, ChildCollidersFormOneCompoundBody) {
    Ground();
    SceneObject* cart = Make("Cart", {0, 2, 0});
    // The body is added before its colliders exist, so parts attached to child objects later must
    // still join it.
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetMass(2);
    for (float x : {-1.0f, 1.0f}) {
        SceneObject* part = SceneObject::Create(x < 0 ? "Left" : "Right", &cart->transform);
        part->transform.SetLocalPosition({x, 0, 0});
        part->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
    Step();
    EXPECT_EQ(World().BodyCount(), 1);
    // Two equal boxes at x -1 and 1 balance at the cart's origin.
    EXPECT_EQ(rb->CenterOfMass(), Vector3::zero);
    // A child's collider reports the body on its parent, not one of its own.
    EXPECT_EQ(cart->transform.GetChild(0)->Owner().GetComponent<BoxCollider>()->AttachedRigidbody(), rb);
    Step(100);
    // Both parts rest on the ground, level, and they never pushed each other apart.
    EXPECT_NEAR(cart->transform.Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(cart->transform.GetChild(0)->Position().x, -1, 0.01f);
    EXPECT_NEAR(cart->transform.GetChild(1)->Position().x, 1, 0.01f);
}

TEST_F(RigidbodyTest, IgnoringOneChildColliderLetsOnlyThatPartThrough) {
    SceneObject* ground = Ground();
    SceneObject* cart = Make("Cart", {0, 0.6f, 0});
    cart->AddComponent<Rigidbody>();
    BoxCollider* parts[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject* part = SceneObject::Create(i == 0 ? "Left" : "Right", &cart->transform);
        part->transform.SetLocalPosition({i == 0 ? -1.0f : 1.0f, 0, 0});
        parts[i] = part->AddComponent<BoxCollider>();
    }
    // The pair is set as part then ground and read back as ground then part, so the setting must
    // not depend on argument order.
    Physics::IgnoreCollision(*parts[0], *ground->GetComponent<BoxCollider>());
    EXPECT_TRUE(Physics::GetIgnoreCollision(*ground->GetComponent<BoxCollider>(), *parts[0]));
    Physics::IgnoreCollision(*parts[1], *parts[1]);  // a collider with itself: accepted, no effect
    EXPECT_FALSE(Physics::GetIgnoreCollision(*parts[1], *parts[1]));
    // The cart starts with its boxes 0.1 m above the ground, so 1.2 s is time to land and tip.
    Step(60);
    // The right part stays on the ground while the left one sinks into it: the cart tips to the left.
    EXPECT_LT(cart->transform.GetChild(0)->Position().y, cart->transform.GetChild(1)->Position().y - 0.3f);
    EXPECT_GT(cart->transform.GetChild(1)->Position().y, 0.2f);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndAPushWakesIt) {
    Ground();
    SceneObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    auto* rb = crate->GetComponent<Rigidbody>();
    // Four seconds at rest, long enough for the body to fall asleep by itself.
    Step(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    // The push wakes the body at once, without a step. At 2 m/s, 0.2 s would cover 0.4 m without
    // friction, so the 0.1 m bound below leaves room for it.
    EXPECT_FALSE(rb->IsSleeping());
    Step(10);
    EXPECT_GT(crate->transform.Position().z, 0.1f);
}

TEST_F(RigidbodyTest, CentreOfMassFollowsTheColliderVolumes) {
    SceneObject* o = Make("Lopsided", {0, 0, 0});
    auto* rb = o->AddComponent<Rigidbody>();
    SceneObject* big = SceneObject::Create("Big", &o->transform);
    big->transform.SetLocalPosition({2, 0, 0});
    big->AddComponent<BoxCollider>()->SetSize({2, 2, 2});  // 8 m³ at x = 2
    o->AddComponent<BoxCollider>();                          // 1 m³ at x = 0
    // Weighted by volume: (8 * 2 + 1 * 0) / 9, about 1.778. No step has run, so the getter must
    // already account for both colliders.
    EXPECT_NEAR(rb->CenterOfMass().x, 2 * 8.0f / 9.0f, 1e-5f);
    // An explicit centre replaces the computed one. The object is unrotated at the origin, so the
    // local and world values agree.
    rb->SetCenterOfMass({0, 1, 0});
    EXPECT_EQ(rb->CenterOfMass(), Vector3(0, 1, 0));
    EXPECT_EQ(rb->WorldCenterOfMass(), Vector3(0, 1, 0));
}

TEST_F(RigidbodyTest, NonFiniteInputNeverReachesTheSimulation) {
    // Must exist before the bad calls so that their log lines are counted.
    Log::Capture log;
    SceneObject* o = Sphere("Body", {0, 10, 0}, 0.5f, 1);
    auto* rb = o->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    Step();
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // The two bad velocities share one expected log line: the message appears once for the body,
    // not once per call.
    rb->SetVelocity({nan, 0, 0});
    rb->SetVelocity({inf, 0, 0});
    rb->AddForce({0, nan, 0});
    rb->AddTorque({0, 0, inf}, ForceMode::Impulse);
    // A refused mass leaves the earlier value, 1, in place.
    rb->SetMass(nan);
    Step(3);
    EXPECT_EQ(o->transform.Position(), Vector3(0, 10, 0));
    EXPECT_EQ(rb->Velocity(), Vector3::zero);
    EXPECT_EQ(rb->Mass(), 1);
    EXPECT_EQ(log.Count("Rigidbody on 'Body': non-finite velocity ignored"), 1);
    EXPECT_EQ(log.Count("Rigidbody on 'Body': non-finite force ignored"), 1);
    EXPECT_EQ(log.Count("Rigidbody on 'Body': non-finite torque ignored"), 1);

    // A non-finite transform is not taken: the body stays where the simulation had it.
    o->transform.SetPosition({nan, 0, 0});
    // Two steps meet the same bad transform, yet one log line is expected.
    Step(2);
    // A finite position is accepted again, so the earlier refusal does not cut the body off from
    // its transform.
    o->transform.SetPosition({1, 10, 0});
    Step();
    EXPECT_EQ(o->transform.Position(), Vector3(1, 10, 0));
    EXPECT_EQ(log.Count("Rigidbody on 'Body': non-finite transform ignored"), 1);
}

TEST_F(RigidbodyTest, DegenerateShapesAreRefusedWithALogLine) {
    Log::Capture log;
    // Three ways to lose the volume: a zero side, a zero radius, and a valid size flattened by a
    // zero scale on the transform.
    SceneObject* flat = Box("Flat", {0, 0, 0}, {1, 0, 1});
    SceneObject* ball = Sphere("Dot", {3, 0, 0}, 0, 1);
    SceneObject* squashed = Box("Squashed", {6, 0, 0}, {1, 1, 1});
    squashed->transform.SetLocalScale({1, 0, 1});
    Step(3);
    EXPECT_FALSE(flat->GetComponent<BoxCollider>()->HasShape());
    EXPECT_FALSE(ball->GetComponent<SphereCollider>()->HasShape());
    EXPECT_FALSE(squashed->GetComponent<BoxCollider>()->HasShape());
    EXPECT_TRUE(log.ContainsPart("BoxCollider on 'Flat' has no shape"));
    EXPECT_TRUE(log.ContainsPart("SphereCollider on 'Dot' has no shape"));
    EXPECT_TRUE(log.ContainsPart("BoxCollider on 'Squashed' has no shape"));
    // The ray passes straight through where Flat stands, so a collider without a shape cannot be
    // hit.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down));
    // A valid size brings the shape back.
    flat->GetComponent<BoxCollider>()->SetSize({1, 1, 1});
    // The shape returns as soon as the size is set, and the ray finds it without a step.
    EXPECT_TRUE(flat->GetComponent<BoxCollider>()->HasShape());
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down));
}

}  // namespace
}  // namespace vs::test
