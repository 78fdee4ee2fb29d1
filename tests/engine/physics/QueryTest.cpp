// Scene queries: ray and line casts, overlaps, masks, triggers, start-inside, creation order.
#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace vs::test {
namespace {

// Checks the scene queries against a small set of shapes whose answers can be worked out by hand.
// The fixture builds the scene afresh for each test; a table of rays covers single casts, and
// separate tests cover line casts, cast-all, overlaps, a moving compound body and late changes.
// Results are compared by the name of the collider's owner, so names and creation order in the
// fixture are part of the expected values.
const float kHalfDiagonal = std::sqrt(0.5f);  // sin 45°

/// Near box at x 5, ball at x 10, trigger zone at x 15, far box on layer 8 at x 20, a box turned 45° at z 5 and
/// an upright capsule at z -5, created in that order.
class QueryTest : public PhysicsTest {
protected:
    // Near spans x 4.5 to 5.5, the ball 9.5 to 10.5, Zone 14 to 16 and Far 19.5 to 20.5; the
    // expected distances come from these faces. A new shape on the x or z axis would change the
    // results of the rays along it.
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("Near", {5, 0, 0}, {1, 1, 1});
        Sphere("Ball", {10, 0, 0}, 0.5f);
        Box("Zone", {15, 0, 0}, {2, 2, 2}, 0, true);
        Box("Far", {20, 0, 0}, {1, 1, 1})->layer = 8;
        Box("Tilted", {0, 0, 5}, {1, 1, 1})->transform.SetRotation(Quaternion::Euler(0, 45, 0));
        SceneObject* pill = Make("Pill", {0, 0, -5});
        auto* cap = pill->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.5f);
        // The height includes both caps: the capsule reaches from y -1 to 1, with a straight side
        // between y -0.5 and 0.5.
        cap->SetHeight(2);
    }
};

// One ray and its expected answer. On a miss the distance and normal are not checked, so such rows
// leave them at zero.
struct RayCase {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    uint32_t mask;
    QueryTriggerInteraction triggers;
    const char* hit;  // nullptr for a miss
    float distance;
    Vector3 normal;
};

class Rays : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Rays, HitWhatTheyShould) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
    // On an expected miss the collider is read only if the cast reported a hit, and the return
    // skips the checks that need one.
    if (!c.hit) {
        EXPECT_FALSE(got) << c.name << " hit " << (got ? hit.collider->Owner().name : "");
        return;
    }
    ASSERT_TRUE(got) << c.name;
    EXPECT_EQ(hit.collider->Owner().name, c.hit) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f) << c.name;
    // Distances are in world units whatever the direction's length: {7, 0, 0} must still give 4.5,
    // so the direction is normalised before scaling.
    EXPECT_NEAR(Vector3::Distance(hit.point, c.origin + c.direction.Normalized() * c.distance), 0, 1e-5f) << c.name;
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-5f) << c.name;
}

constexpr auto inf = Physics::kInfinity;
constexpr auto all = Physics::kAllLayers;
constexpr auto global = QueryTriggerInteraction::UseGlobal;
constexpr auto ignore = QueryTriggerInteraction::Ignore;

// From x 12 with triggers ignored the ray passes Zone and meets Far at 19.5, hence 7.5. On the
// turned box the face lies 0.5 from the centre along its normal, so the ray at x 0.1 meets it at z
// = 5 - (0.5 - 0.1 * 0.7071) / 0.7071, about 4.393. A range equal to the distance still counts as
// a hit.
INSTANTIATE_TEST_SUITE_P(
    Physics, Rays,
    ::testing::Values(
        RayCase{"nearest_first", {0, 0, 0}, {1, 0, 0}, inf, all, global, "Near", 4.5f, {-1, 0, 0}},
        RayCase{"unnormalised_direction", {0, 0, 0}, {7, 0, 0}, inf, all, global, "Near", 4.5f, {-1, 0, 0}},
        RayCase{"start_inside_skips_it", {5, 0, 0}, {1, 0, 0}, inf, all, global, "Ball", 4.5f, {-1, 0, 0}},
        RayCase{"trigger_hit_by_default", {12, 0, 0}, {1, 0, 0}, inf, all, global, "Zone", 2, {-1, 0, 0}},
        RayCase{"trigger_ignored", {12, 0, 0}, {1, 0, 0}, inf, all, ignore, "Far", 7.5f, {-1, 0, 0}},
        RayCase{"mask_leaves_out_layer_8", {12, 0, 0}, {1, 0, 0}, inf, ~(1u << 8), ignore, nullptr, 0, {}},
        RayCase{"default_mask_skips_ignore_raycast", {12, 0, 0}, {1, 0, 0}, inf, Physics::kDefaultRaycastLayers,
                ignore, "Far", 7.5f, {-1, 0, 0}},
        RayCase{"too_short", {0, 0, 0}, {1, 0, 0}, 4.4f, all, global, nullptr, 0, {}},
        RayCase{"just_long_enough", {0, 0, 0}, {1, 0, 0}, 4.5f, all, global, "Near", 4.5f, {-1, 0, 0}},
        RayCase{"away_from_everything", {0, 0, 0}, {-1, 0, 0}, inf, all, global, nullptr, 0, {}},
        RayCase{"zero_direction", {0, 0, 0}, {0, 0, 0}, inf, all, global, nullptr, 0, {}},
        RayCase{"sphere_from_above", {10, 3, 0}, {0, -1, 0}, inf, all, global, "Ball", 2.5f, {0, 1, 0}},
        RayCase{"turned_box_face", {0.1f, 0, 0}, {0, 0, 1}, inf, all, global, "Tilted",
                5 - (0.5f - 0.1f * kHalfDiagonal) / kHalfDiagonal, {kHalfDiagonal, 0, -kHalfDiagonal}},
        RayCase{"inside_turned_box", {0, 0, 5}, {0, 0, 1}, inf, all, global, nullptr, 0, {}},
        RayCase{"capsule_cap", {0, 5, -5}, {0, -1, 0}, inf, all, global, "Pill", 4, {0, 1, 0}},
        RayCase{"capsule_side", {-3, 0.2f, -5}, {1, 0, 0}, inf, all, global, "Pill", 2.5f, {-1, 0, 0}}),
    [](const ::testing::TestParamInfo<RayCase>& p) { return std::string(p.param.name); });

// The near face is at x 4.5, so a segment ending at 4 stops short and one ending at 6 crosses it.
// The distance is measured from the start, not as a fraction of the segment.
TEST_F(QueryTest, LinecastStopsAtItsEnd) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {4, 0, 0}, hit));
    ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {6, 0, 0}, hit));
    EXPECT_EQ(hit.collider->Owner().name, "Near");
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

// Keeps order and duplicates, so comparing the result also checks the query's order and that
// nothing is listed twice.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->Owner().name);
    return out;
}

TEST_F(QueryTest, RaycastAllReportsEachColliderOnceInCreationOrder) {
    // Created farther first: the order is creation, not distance.
    Box("Farther", {0, 10, 40}, {1, 1, 1});
    Box("Nearer", {0, 10, 35}, {1, 1, 1});
    auto hits = Physics::RaycastAll({0, 10, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->Owner().name, "Farther");
    EXPECT_FLOAT_EQ(hits[0].distance, 39.5f);
    EXPECT_EQ(hits[1].collider->Owner().name, "Nearer");
    EXPECT_FLOAT_EQ(hits[1].distance, 34.5f);

    auto row = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    std::vector<std::string> names;
    for (auto& h : row) names.push_back(h.collider->Owner().name);
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Ball", "Zone", "Far"}));
}

TEST_F(QueryTest, SphereOverlapsTouchingShapesInCreationOrder) {
    // Centre 7.5: both the near box's face (x 5.5) and the ball's surface (x 9.5) are 2 away.
    EXPECT_EQ(Names(Physics::OverlapSphere({7.5f, 0, 0}, 2.01f)), (std::vector<std::string>{"Near", "Ball"}));
    EXPECT_TRUE(Physics::OverlapSphere({7.5f, 0, 0}, 1.99f).empty());
    // The small sphere lies wholly inside Zone and touches none of its faces, so shapes count as
    // solid volumes.
    EXPECT_EQ(Names(Physics::OverlapSphere({15, 0, 0}, 0.1f)), (std::vector<std::string>{"Zone"}));
    EXPECT_TRUE(Physics::OverlapSphere({15, 0, 0}, 0.1f, all, ignore).empty());
    EXPECT_TRUE(Physics::OverlapSphere({20, 0, 0}, 1, ~(1u << 8)).empty());
    // The cap's top is at y 1, 0.3 below the centre, so radii 0.31 and 0.29 bracket the touch.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 1.3f, -5}, 0.31f)), (std::vector<std::string>{"Pill"}));
    EXPECT_TRUE(Physics::OverlapSphere({0, 1.3f, -5}, 0.29f).empty());
    EXPECT_TRUE(Physics::CheckSphere({10, 0, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({10, 5, 0}, 0.1f));
}

TEST_F(QueryTest, BoxOverlapsAxisAlignedAndTurned) {
    // The size is in half extents: x runs from 5.4 to 9.6, just past the faces at 5.5 and 9.5.
    EXPECT_EQ(Names(Physics::OverlapBox({7.5f, 0, 0}, {2.1f, 0.1f, 0.1f})), (std::vector<std::string>{"Near", "Ball"}));
    // A long thin box from the near box's corner region to the turned box's centre: only when turned.
    const Vector3 centre{2.5f, 0, 2.5f}, half{0.2f, 0.2f, 3.6f};
    EXPECT_TRUE(Physics::OverlapBox(centre, half).empty());
    // A yaw of 135° sends local z to (0.707, 0, -0.707), so the ends lie near (5.05, 0, -0.05) and
    // (-0.05, 0, 5.05), inside the two boxes.
    EXPECT_EQ(Names(Physics::OverlapBox(centre, half, Quaternion::Euler(0, 135, 0))),
              (std::vector<std::string>{"Near", "Tilted"}));
    EXPECT_TRUE(Physics::OverlapBox({15, 0, 0}, {0.1f, 0.1f, 0.1f}, Quaternion::identity, all, ignore).empty());
    std::vector<Collider*> reused;
    reused.reserve(8);
    EXPECT_EQ(Physics::OverlapBoxNonAlloc({20, 0, 0}, {1, 1, 1}, reused), 1);
    EXPECT_EQ(reused.capacity(), 8u);
}

TEST_F(QueryTest, BodiesAreFoundWhereTheSimulationHasThem) {
    SceneObject* cart = Make("Cart", {0, 30, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    for (float x : {-1.0f, 1.0f}) {
        SceneObject* part = SceneObject::Create(x < 0 ? "Left" : "Right", &cart->transform);
        part->transform.SetLocalPosition({x, 0, 0});
        part->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    }
    rb->SetVelocity({0, 0, 10});
    Step(5);  // 1 m along z
    // The parts' inner faces are at x -0.5 and 0.5, within the 0.6 radius.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 30, 1}, 0.6f)), (std::vector<std::string>{"Left", "Right"}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 40, 1}, Vector3::down, hit));
    EXPECT_EQ(hit.collider->Owner().name, "Right");
    // The collider sits on the child, but the body reported is the parent's.
    EXPECT_EQ(hit.GetRigidbody(), rb);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
}

TEST_F(QueryTest, NewCollidersAreSeenAtOnceAndMovedOnesAfterSync) {
    SceneObject* late = Box("Late", {0, 0, 50}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 40}, {0, 0, 1}));
    late->transform.SetPosition({0, 5, 50});
    EXPECT_TRUE(Physics::Raycast({0, 0, 40}, {0, 0, 1}));  // still where the last step saw it
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 40}, {0, 0, 1}));
    DestroyImmediate(late);
    // Cast at y 5, where the sync put the box, so the miss shows that destruction needs no step or
    // sync.
    EXPECT_FALSE(Physics::Raycast({0, 5, 40}, {0, 0, 1}));
}

TEST_F(QueryTest, NonFiniteArgumentsFindNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, nan, 0}));
    // The centre of Near: a finite radius would find it.
    EXPECT_TRUE(Physics::OverlapSphere({5, 0, 0}, nan).empty());
    EXPECT_TRUE(Physics::OverlapBox({5, 0, 0}, {1, 1, 1}, Quaternion(nan, 0, 0, 1)).empty());
}

}  // namespace
}  // namespace vs::test
