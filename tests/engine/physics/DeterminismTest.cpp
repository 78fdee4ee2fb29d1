// Repeatability and world lifetime: the same scene and inputs give bit-identical results; bodies survive a
// scene load with their objects; copies of physics objects start fresh.
#include <cstring>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace vs::test {
namespace {

// Checks that a mixed physics scene repeats bit for bit, and that bodies behave across scene
// loads, copies and trigger changes. Build makes the scene; Run builds it, moves the walker and
// steps the world, folding poses, velocities and finally the spies' messages into one hash. Run
// also sets heardSomething and moved, which the test checks so that two equal hashes cannot come
// from a scene where nothing happened. Since Run builds its scene anew, the engine must be torn
// down and set up between two runs.
class DeterminismTest : public PhysicsTest {
protected:
    // Hashes the raw bits rather than the value, so the smallest rounding difference shows, and
    // even 0 and -0 count as different. Multiplying after each xor makes the order of the values
    // matter; unsigned overflow simply wraps.
    static uint64_t Mix(uint64_t h, float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return (h ^ bits) * 1099511628211ull;
    }
    static uint64_t Mix(uint64_t h, const Vector3& v) { return Mix(Mix(Mix(h, v.x), v.y), v.z); }

    /// A pile of boxes and balls, a swinging door, a car driving through a trigger, a walking controller.
    static void Build() {
        Ground();
        for (int i = 0; i < 30; ++i) {
            // Lays the boxes out in two layers of 5 by 3. Box 17, for example, is at x = 2 * 1.1 -
            // 2.2 = 0, z = 0 in the second layer, at y = 2.2.
            float x = static_cast<float>(i % 5) * 1.1f - 2.2f, z = static_cast<float>(i / 5 % 3) * 1.1f;
            SceneObject* b = Box("Box" + std::to_string(i), {x, 1 + static_cast<float>(i / 15) * 1.2f, z}, {1, 1, 1}, 1);
            b->transform.SetRotation(Quaternion::Euler(static_cast<float>(i * 7), static_cast<float>(i * 13), 0));
        }
        // The balls are 0.3 m apart with a radius of 0.4, so they start overlapped and the
        // solver's way of pushing them apart is part of what must repeat.
        for (int i = 0; i < 8; ++i) Sphere("Ball" + std::to_string(i), {static_cast<float>(i) * 0.3f - 1, 6, 1.5f}, 0.4f, 2);
        SceneObject* door = Box("Door", {6, 1.5f, 0}, {1.5f, 2.5f, 0.1f}, 5);
        door->AddComponent<HingeJoint>()->SetAxis(Vector3::up);
        door->GetComponent<Rigidbody>()->AddTorque({0, 30, 0}, ForceMode::Impulse);
        SceneObject* car = Make("Car", {-8, 0.9f, -6});
        car->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 4});
        car->AddComponent<Rigidbody>()->SetMass(800);
        for (float z : {-1.5f, 1.5f})
            for (float x : {-0.9f, 0.9f}) {
                SceneObject* w = SceneObject::Create("Wheel", &car->transform);
                w->transform.SetLocalPosition({x, -0.3f, z});
                auto* wc = w->AddComponent<WheelCollider>();
                wc->radius = 0.4f;
                wc->motorTorque = 400;
                // Only the two wheels at z = 1.5 steer; the rear pair stays straight.
                wc->steerAngle = z > 0 ? 10.0f : 0.0f;
            }
        // The trigger covers z = 0.5 to 3.5, ahead of the car, which starts at z = -6.
        Box("Zone", {-8, 1, 2}, {6, 2, 3}, 0, true)->AddComponent<MessageSpy>();
        FindObject("Box0")->AddComponent<MessageSpy>();
        SceneObject* walker = Make("Walker", {4, 1, -6});
        walker->AddComponent<CharacterController>();
    }

    /// Runs the scene and hashes every pose, velocity and message along the way.
    uint64_t Run(int steps) {
        Build();
        auto* walker = FindObject("Walker")->GetComponent<CharacterController>();
        uint64_t h = 1469598103934665603ull;
        for (int s = 0; s < steps; ++s) {
            walker->Move({0.05f, -0.02f, 0.02f});
            Step();
            // Objects are hashed in the order they are listed, so that order has to repeat as well
            // as their motion.
            for (SceneObject* o : AllLoadedObjects(false)) {
                h = Mix(h, o->transform.Position());
                Quaternion q = o->transform.Rotation();
                h = Mix(Mix(h, q.x), q.w);
                if (auto* rb = o->GetComponent<Rigidbody>()) h = Mix(Mix(h, rb->Velocity()), rb->AngularVelocity());
            }
        }
        for (MessageSpy* spy : FindObjectsOfType<MessageSpy>()) {
            // The summary holds message kinds, object names and step numbers, so a message that
            // comes one step late changes the hash.
            for (char ch : spy->Summary()) h = (h ^ static_cast<uint64_t>(ch)) * 1099511628211ull;
            heardSomething = heardSomething || !spy->heard.empty();
        }
        moved = FindObject("Car")->transform.Position().z > -5;
        return h;
    }
    bool heardSomething = false;
    bool moved = false;
};

TEST_F(DeterminismTest, SameSceneTwiceGivesTheSameHash) {
    uint64_t first = Run(250);
    ASSERT_TRUE(heardSomething);
    ASSERT_TRUE(moved);
    // The restart gives the second run an empty scene and sets MessageSpy::steps back to 0;
    // otherwise the step numbers in the summaries would differ. The framework's own TearDown then
    // pairs with this SetUp.
    TearDown();
    SetUp();
    uint64_t second = Run(250);
    EXPECT_EQ(first, second);
}

TEST_F(DeterminismTest, KeptBodyMovesToTheNextScenesWorld) {
    SceneObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f, 1);
    DontDestroyOnLoad(ball);
    Step(5);
    SceneManager::LoadNow("Next", [](Scene&) { Ground(); });
    Step(100);
    // It fell onto the new scene's ground.
    EXPECT_NEAR(ball->transform.Position().y, 0.5f, 0.02f);
    // The ground has no rigid body, so the count is the ball alone: neither lost in the load nor
    // registered twice.
    EXPECT_EQ(World().BodyCount(), 1);
}

TEST_F(DeterminismTest, CopiesStartFresh) {
    SceneObject* crate = Box("Crate", {0, 10, 0}, {1, 1, 1}, 3);
    auto* rb = crate->GetComponent<Rigidbody>();
    // Without gravity the copy has no reason to move, which lets its position be compared exactly
    // after five steps.
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Step(2);
    SceneObject* copy = Instantiate(*crate, {0, 20, 0}, Quaternion::identity);
    auto* copyBody = copy->GetComponent<Rigidbody>();
    EXPECT_EQ(copyBody->Mass(), 3);
    EXPECT_FALSE(copyBody->UseGravity());
    // Settings such as mass and gravity are copied, but motion is not.
    EXPECT_EQ(copyBody->Velocity(), Vector3::zero);
    EXPECT_GT(copy->GetComponent<BoxCollider>()->CreationSerial(), crate->GetComponent<BoxCollider>()->CreationSerial());
    EXPECT_EQ(World().BodyCount(), 2);
    Step(5);
    EXPECT_EQ(copy->transform.Position(), Vector3(0, 20, 0));
    EXPECT_GT(crate->transform.Position().x, 0.1f);
}

TEST_F(DeterminismTest, TriggerFlagChangesAtRunTime) {
    Ground();
    SceneObject* bucket = Box("Bucket", {0, 0.5f, 0}, {1, 1, 1}, 1);
    Step(20);
    auto* box = bucket->GetComponent<BoxCollider>();
    box->SetTrigger(true);  // it now falls through the ground
    Step(20);
    EXPECT_LT(bucket->transform.Position().y, 0);
    auto solid = Physics::OverlapSphere(bucket->transform.Position(), 0.1f, Physics::kAllLayers,
                                        QueryTriggerInteraction::Ignore);
    auto all = Physics::OverlapSphere(bucket->transform.Position(), 0.1f, Physics::kAllLayers,
                                      QueryTriggerInteraction::Collide);
    // Counts this one collider instead of checking the size of the result, because the ground may
    // be within the sphere too.
    EXPECT_EQ(std::count(solid.begin(), solid.end(), box), 0);
    EXPECT_EQ(std::count(all.begin(), all.end(), box), 1);
}

}  // namespace
}  // namespace vs::test
