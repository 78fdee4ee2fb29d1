// The character controller: walking, walls, steps, slopes, grounding, hits, and being a collider for others.
#include <cmath>

#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace vs::test {
namespace {

// Drives a character controller through small scenes made of boxes and checks where it ends up,
// which flags Move returns and what its hit event reports. Player places the controller, then the
// tests call Move directly or through Walk. Move takes effect at once, so the world is stepped
// only where trigger messages or a falling body are under test. The skin width goes into both the
// setup and the expected positions: a blocked controller may stop that far from a surface, hence
// the tolerance of two skins.
constexpr float kSkin = 0.02f;

class ControllerTest : public PhysicsTest {
protected:
    /// A 2 m tall, 0.5 m radius controller standing on the ground at (x, 0, z).
    CharacterController* Player(float x = 0, float z = 0) {
        // The object's position is the middle of the capsule, so y = 1 puts the feet of a 2 m tall
        // controller at y = 0.
        SceneObject* o = Make("Player", {x, 1, z});
        auto* cc = o->AddComponent<CharacterController>();
        cc->skinWidth = kSkin;
        return cc;
    }
    /// Moves `total` in `count` equal moves, with a little gravity each time so the controller stays grounded.
    static void Walk(CharacterController* cc, Vector3 total, int count) {
        // The downward 0.01 is added to each move and not divided by count, so 80 moves ask for
        // 0.8 m of descent in all. Without it a level move would have nothing pressing the
        // controller to the ground.
        for (int i = 0; i < count; ++i) cc->Move(total / static_cast<float>(count) + Vector3(0, -0.01f, 0));
    }
    // Takes off half of the 2 m height, so it holds only while the controller keeps that height
    // and stays upright.
    static float Feet(CharacterController* cc) { return cc->GetTransform().Position().y - 1; }
};

TEST_F(ControllerTest, WalksOnFlatGroundAndStaysGrounded) {
    Ground();
    auto* cc = Player();
    Walk(cc, {3, 0, 1}, 10);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(cc->GetTransform().Position().x, 3, 1e-4f);
    EXPECT_NEAR(cc->GetTransform().Position().z, 1, 1e-4f);
    EXPECT_NEAR(Feet(cc), 0, 2 * kSkin);
}

TEST_F(ControllerTest, StopsAtAWallAndSlidesAlongIt) {
    Ground();
    SceneObject* wall = Box("Wall", {3, 1, 0}, {1, 2, 10});  // face at x = 2.5
    std::vector<ControllerColliderHit> hits;
    auto* cc = Player();
    // Only hits on the wall are kept, so that contact with the ground cannot become hits[0].
    cc->hit.Add([&](const ControllerColliderHit& h) {
        if (h.collider->Owner().name == "Wall") hits.push_back(h);
    });
    CollisionFlags flags = CollisionFlags::None;
    // Asks for 5 m toward the wall, far more than the 2 m of free space, so the last move still
    // presses against it. The flags are overwritten each time and describe that last move alone.
    for (int i = 0; i < 10; ++i) flags = cc->Move({0.5f, -0.01f, 0.3f});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    // The face at 2.5 less the radius of 0.5 and the skin of 0.02 gives 1.98.
    EXPECT_NEAR(cc->GetTransform().Position().x, 2.5f - 0.5f - kSkin, 2 * kSkin);
    EXPECT_NEAR(cc->GetTransform().Position().z, 3, 1e-3f);  // the sideways part went on
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].collider, wall->GetComponent<BoxCollider>());
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 2.5f, 1e-3f);
    EXPECT_EQ(hits[0].controller, cc);
}

struct StepCase {
    const char* name;
    float height;   // of the step, metres
    bool climbs;
};

class Steps : public ControllerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Steps, ClimbsUpToTheStepOffset) {
    const StepCase& c = GetParam();
    Ground();
    // Centred at half its height, the step has its bottom at y = 0 and its top at c.height.
    Box("Step", {3, c.height / 2, 0}, {2, c.height, 4});  // from x = 2 to 4
    auto* cc = Player();
    cc->stepOffset = 0.3f;
    // Thirty moves of 0.1 m end at x = 3, the middle of the step, so a controller that climbs has
    // its whole width on top.
    Walk(cc, {3, 0, 0}, 30);
    if (c.climbs) {
        EXPECT_NEAR(cc->GetTransform().Position().x, 3, 1e-3f) << c.name;
        EXPECT_NEAR(Feet(cc), c.height, 2 * kSkin) << c.name;
        EXPECT_TRUE(cc->IsGrounded()) << c.name;
    } else {
        EXPECT_NEAR(cc->GetTransform().Position().x, 2 - 0.5f - kSkin, 2 * kSkin) << c.name;
        EXPECT_NEAR(Feet(cc), 0, 2 * kSkin) << c.name;
    }
}

// With an offset of 0.3, heights 0.2 and 0.28 must be climbed and 0.45 must block. The names
// become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Physics, Steps,
                         ::testing::Values(StepCase{"low", 0.2f, true}, StepCase{"at_the_offset", 0.28f, true},
                                           StepCase{"too_high", 0.45f, false}),
                         [](const ::testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool walks;
};

class Slopes : public ControllerTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, WalksUpToTheSlopeLimit) {
    const SlopeCase& c = GetParam();
    Ground();
    // A ramp rising toward +x from x = 1: a long thin box turned about z.
    const float a = c.degrees * 3.14159265f / 180;
    SceneObject* ramp = Box("Ramp", {0, 0, 0}, {20, 0.2f, 6});
    ramp->transform.SetRotation(Quaternion::Euler(0, 0, c.degrees));
    // Puts the lower end of the ramp's top face at (1, 0). The centre goes 10 m, half the length,
    // up the slope, then 0.1 m, half the thickness, back along the turned normal. At 20 degrees
    // the first part gives about (10.40, 3.42).
    ramp->transform.SetPosition(Vector3(1 + 10 * std::cos(a), 10 * std::sin(a), 0) +
                                Quaternion::Euler(0, 0, c.degrees) * Vector3(0, -0.1f, 0));
    auto* cc = Player();
    cc->slopeLimit = 45;
    Walk(cc, {4, 0, 0}, 80);
    const float x = cc->GetTransform().Position().x;
    if (c.walks) {
        EXPECT_GT(x, 3.5f) << c.name;
        // On the ramp the lowest point of the capsule touches the surface.
        float surface = (x - 1) * std::tan(a);
        // The round bottom touches a slope beside its lowest point, so the feet hang above the
        // surface directly below them. The sphere's centre is r / cos(a) above the surface and the
        // feet are r lower: at 40 degrees 0.5 * (1.305 - 1), about 0.15 m.
        EXPECT_NEAR(Feet(cc), surface + 0.5f * (1 / std::cos(a) - 1), 2 * kSkin) << c.name;
        EXPECT_TRUE(cc->IsGrounded()) << c.name;
    } else {
        // At 60 degrees the round bottom meets the ramp at about x = 0.71 with the feet still on
        // the ground; the bounds leave room for a little creep but not for a climb.
        EXPECT_LT(x, 1.6f) << c.name;
        EXPECT_LT(Feet(cc), 0.35f) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, Slopes,
                         ::testing::Values(SlopeCase{"gentle", 20, true}, SlopeCase{"near_the_limit", 40, true},
                                           SlopeCase{"too_steep", 60, false}),
                         [](const ::testing::TestParamInfo<SlopeCase>& p) { return std::string(p.param.name); });

TEST_F(ControllerTest, GroundedReflectsTheLastMove) {
    Ground();
    auto* cc = Player();
    cc->Move({0, -0.1f, 0});
    EXPECT_TRUE(cc->IsGrounded());
    CollisionFlags up = cc->Move({0, 1, 0});
    EXPECT_FALSE(cc->IsGrounded());
    EXPECT_EQ(up, CollisionFlags::None);
    EXPECT_NEAR(Feet(cc), 1, 1e-4f);
    // The feet are 1 m up, so this move ends in the air at 0.5 m; the next one asks for 0.6 m and
    // is cut short by the ground.
    cc->Move({0, -0.5f, 0});
    EXPECT_FALSE(cc->IsGrounded());
    cc->Move({0, -0.6f, 0});
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(cc), 0, 2 * kSkin);
}

TEST_F(ControllerTest, CeilingStopsAJump) {
    Ground();
    Box("Ceiling", {0, 3, 0}, {4, 0.2f, 4});  // underside at 2.9
    auto* cc = Player();
    // The head starts at y = 2 and would reach 4, so the ceiling at 2.9 must cut the move short.
    CollisionFlags flags = cc->Move({0, 2, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
    EXPECT_NEAR(cc->GetTransform().Position().y, 2.9f - 1 - kSkin, 2 * kSkin);
}

TEST_F(ControllerTest, IsAColliderForQueriesAndTriggers) {
    Ground();
    SceneObject* pad = Box("Pad", {3, 1, 0}, {1, 2, 1}, 0, true);
    auto* padSpy = pad->AddComponent<MessageSpy>();
    auto* cc = Player();
    auto found = Physics::OverlapBox({0, 1, 0}, {0.1f, 0.1f, 0.1f});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], cc);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider, cc);
    // The ray starts at x = -5 and meets the capsule's side at x = -0.5; the skin width is not
    // part of the collider's surface.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    // The controller walks through the trigger; the pad hears it come and go.
    for (int i = 0; i < 30; ++i) {
        // Covers 6 m in all, past the pad's far side at x = 3.5 by more than the radius, with a
        // step after each move so that the trigger can notice the overlap begin and end.
        cc->Move({0.2f, -0.01f, 0});
        Step();
    }
    auto enters = padSpy->Of("TriggerEnter");
    ASSERT_EQ(enters.size(), 1u);
    EXPECT_EQ(enters[0].other, "Player");
    EXPECT_EQ(padSpy->Of("TriggerExit").size(), 1u);

    cc->SetEnabled(false);
    EXPECT_TRUE(Physics::OverlapBox(cc->GetTransform().Position(), {0.1f, 0.1f, 0.1f}).empty());
    Vector3 before = cc->GetTransform().Position();
    cc->Move({1, 0, 0});
    EXPECT_EQ(cc->GetTransform().Position(), before);
    // The ray would meet an enabled capsule after 2.5 m, within its 2.9 m reach, so a miss shows
    // that the disabled controller has left the queries.
    EXPECT_FALSE(Physics::Raycast(before + Vector3(-3, 0, 0), Vector3::right, hit, 2.9f));
}

TEST_F(ControllerTest, DynamicBodiesLandOnIt) {
    // No ground is needed, as the controller moves only through Move and stays with its top at y =
    // 2. The crate is centred over it, since an offset could tip it off the round top; its half
    // size of 0.25 gives the expected 2.25.
    auto* cc = Player();
    SceneObject* crate = Box("Crate", {0, 4, 0}, {0.5f, 0.5f, 0.5f}, 1);
    Step(100);
    EXPECT_NEAR(crate->transform.Position().y, 2.25f, 0.03f);
    (void)cc;
}

}  // namespace
}  // namespace vs::test
