// 1,000 falling boxes and 200 downward ray casts per physics step: through our physics layer (components, sync,
// contact messages, exact queries) and through a bare Bullet world with the same bodies and settings, in the same
// run. Each iteration builds a fresh scene (untimed) and times the first 60 steps, while the boxes fall, pile up
// and collide. Compare the "per_step" counters of equal arguments: the layer's overhead should stay under 15 %.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr int kSide = 10;         // 10 x 10 x 10 boxes
constexpr int kSteps = 60;
constexpr float kSpacing = 1.5f;  // metres between box centres
// Both benchmarks step by this value, and BareWorld also derives its angular damping from it. One
// iteration of 60 steps simulates 1.2 seconds.
constexpr float dt = 0.02f;

// Fills a row along x first, then z, then the next layer up. Odd layers sit 0.1 further along x,
// so neighbouring layers are not exactly above each other. For example i = 134 gives x = 4, z = 3,
// y = 1 and the position (-1.4, 2.5, -3). The lowest centres are at y = 1, half a metre clear of
// the ground, whose top is at y = 0.
Vector3 BoxPosition(int i) {
    int x = i % kSide, z = i / kSide % kSide, y = i / (kSide * kSide);
    return {(x - kSide / 2) * kSpacing + 0.1f * static_cast<float>(y % 2), 1.0f + y * kSpacing,
            (z - kSide / 2) * kSpacing};
}

// Spreads the rays over 20 columns in x and as many rows in z as needed. 200 rays give 10 rows and
// cover x from -7.5 to 6.75 and z from -7.5 to 6, about the footprint of the boxes. The height of
// 30 is above the top layer, whose centres start at 14.5.
Vector3 RayOrigin(int r) {
    int x = r % 20, z = r / 20;
    return {(x - 10) * 0.75f, 30.0f, (z - 5) * 1.5f};
}

void OurLayer(benchmark::State& state) {
    const int rays = static_cast<int>(state.range(0));
    Log::SetEchoToStderr(false);
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Drops the scene of the previous iteration while the clock is paused, so teardown is not
        // timed here either. The scene of the last iteration is dropped by the Reset after the
        // loop.
        Engine::Reset();
        SceneManager::LoadNow("Bench", [](Scene&) {
            SceneObject* ground = SceneObject::Create("Ground");
            ground->transform.SetPosition({0, -0.5f, 0});
            ground->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
            for (int i = 0; i < kSide * kSide * kSide; ++i) {
                SceneObject* o = SceneObject::Create("Box");
                o->transform.SetPosition(BoxPosition(i));
                // Collider and body keep their default settings, whereas BareWorld spells out
                // mass, size, friction, damping and sleep thresholds as numbers. A changed default
                // has to be repeated there, or the two results stop being comparable.
                o->AddComponent<BoxCollider>();
                o->AddComponent<Rigidbody>();
            }
        });
        PhysicsWorld& world = *PhysicsWorld::Active();
        RaycastHit hit;
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) {
            world.PhysicsStep(dt);
            // A length of 40 from y = 30 reaches down to y = -10, through the ground slab, so a
            // ray that misses the boxes can still meet the ground.
            for (int r = 0; r < rays; ++r) hits += Physics::Raycast(RayOrigin(r), Vector3::down, hit, 40.0f);
        }
    }
    benchmark::DoNotOptimize(hits);
    // The rate is steps per second, and kInvert turns it into seconds per step: 10 iterations in 3
    // s are 600 steps, 200 per second, shown as 5 ms.
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Engine::Reset();
}

/// The same bodies and settings straight on Bullet.
struct BareWorld {
    // Declaration order matters: the dispatcher takes the address of config, and the world takes
    // the addresses of all four objects above it. Members are destroyed in reverse, so the world
    // goes before the parts it points to, and the shapes outlive the bodies that use them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(50, 0.5f, 50)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    std::unique_ptr<btCollisionObject> ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    BareWorld() {
        world.getDispatchInfo().m_deterministicOverlappingPairs = true;
        // Bullet then refreshes the bounds of active objects only, instead of all objects in each
        // step.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, -9.81f, 0));
        boxShape.setMargin(0.04f);
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(&groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        ground->setFriction(0.6f);
        world.addCollisionObject(ground.get());
        // Marks the ground inactive, so the per-step bounds update skips it. Its bounds were
        // already computed when it was added, which is why the transform has to be set before that
        // call.
        ground->forceActivationState(ISLAND_SLEEPING);
        btVector3 inertia;
        // Computed once, since all boxes share one shape and a mass of 1.
        boxShape.calculateLocalInertia(1, inertia);
        // Bullet multiplies angular velocity by (1 - d)^dt in each step. Solving for d makes that
        // factor 1 / (1 + 0.05 * dt), here 1 / 1.001, which gives d of about 0.0487.
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * dt, -1.0f / dt);
        for (int i = 0; i < kSide * kSide * kSide; ++i) {
            Vector3 p = BoxPosition(i);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            body->setFriction(0.6f);
            body->setDamping(0, angularDamping);
            body->setSleepingThresholds(0.2f, 0.2f);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }
    }
    // The bodies are declared after the world and so are destroyed before it. Without these
    // removals the world's own destructor would walk pointers to deleted objects.
    ~BareWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(ground.get());
    }
};

void BareBullet(benchmark::State& state) {
    const int rays = static_cast<int>(state.range(0));
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto bare = std::make_unique<BareWorld>();
        state.ResumeTiming();
        for (int s = 0; s < kSteps; ++s) {
            // With zero substeps Bullet takes exactly one step of the given length, without
            // splitting or interpolating.
            bare->world.stepSimulation(dt, 0, dt);
            for (int r = 0; r < rays; ++r) {
                Vector3 o = RayOrigin(r);
                btVector3 from(o.x, o.y, o.z), to(o.x, o.y - 40, o.z);
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                bare->world.rayTest(from, to, cb);
                hits += cb.hasHit();
            }
        }
        // Destroying 1,000 bodies stays out of the measurement. The clock must run again before
        // the iteration ends.
        state.PauseTiming();
        bare.reset();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(hits);
    state.counters["per_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Argument: ray casts per step (200 as specified; 0 isolates the stepping).
BENCHMARK(OurLayer)->Arg(200)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);
// Arguments, unit and minimum time equal those of OurLayer, so the rows pair up one to one.
BENCHMARK(BareBullet)->Arg(200)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(3);
