// The voxel object's collider and body: background baking, the freeze around the first bake, box colliders, and
// the components that act through physics (explosive, collisions, pushes on fragments).
#include <gtest/gtest.h>

#include "QuarrixObjectFixture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshBaker.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "voxel/quarrix/ColliderBaker.h"
#include "voxel/quarrix/DestructionForce.h"
#include "voxel/quarrix/Explosive.h"
#include "voxel/quarrix/Mod_DestroyParticleEffect.h"
#include "voxel/quarrix/Mod_SmallFragment.h"
#include "voxel/quarrix/VoxCollider.h"

namespace vs::test {
namespace {

using engine::BoxCollider;
using engine::MeshCollider;
using engine::Rigidbody;
using engine::SceneObject;
using engine::Vector3;
using Quarrix::DestructionData;
using Quarrix::DynamicVoxelObj;

// Adds collider and body setups to the voxel object fixture. The body sits on the root and the
// collider on the child that carries the mesh, so the two accessors look in different places.
class QuarrixPhysics : public QuarrixObjectTest {
protected:
    /// A voxel object with a mesh collider on its mesh child and a body on its root.
    DynamicVoxelObj* WithMeshCollider(bool convex, bool kinematic) {
        DynamicVoxelObj* obj = MakeObject();
        auto* body = obj->Owner().AddComponent<Rigidbody>();
        // Set before any voxel data is assigned, because this is the state the object must return
        // to after its first bake.
        body->SetKinematic(kinematic);
        // Without gravity the body stays where it is during the many steps a test may run.
        body->SetUseGravity(false);
        auto* mc = obj->targetFilter->Owner().AddComponent<MeshCollider>();
        mc->SetConvex(convex);
        // The object feeds the collider named by targetCollider; adding the component alone does
        // not make the link.
        obj->targetCollider = mc;
        return obj;
    }
    static Rigidbody* Body(const DynamicVoxelObj& o) { return o.Owner().GetComponent<Rigidbody>(); }
    static MeshCollider* Mc(const DynamicVoxelObj& o) { return o.targetFilter->Owner().GetComponent<MeshCollider>(); }
};

TEST_F(QuarrixPhysics, BakerIgnoresMissingPartsAndSkipsADestroyedCollider) {
    Quarrix::ColliderBaker baker;
    auto* holder = SceneObject::Create("Holder");
    auto* mc = holder->AddComponent<MeshCollider>();
    // With either part missing there is nothing to bake: the baker reports completion at once and
    // keeps no reference to the part it was given.
    baker.BakeCollider(mc, nullptr);
    EXPECT_TRUE(baker.isCompleted());
    EXPECT_FALSE(baker.collider);
    baker.BakeCollider(nullptr, engine::Mesh::Cube());
    EXPECT_FALSE(baker.mesh);

    auto mesh = engine::Mesh::Cube();
    baker.BakeCollider(mc, mesh);
    // Destroys the collider between the start and the end of the bake. FinishBaking must notice
    // that its reference has become empty before it hands over the mesh.
    engine::DestroyImmediate(holder);
    baker.FinishBaking();  // the collider is gone: nothing to hand over, nothing to report
    EXPECT_FALSE(baker.collider);
}

TEST_F(QuarrixPhysics, ConvexColliderIsBakedConvexAndStaysConvex) {
    DynamicVoxelObj* obj = WithMeshCollider(true, false);
    obj->AssignVoxelData(SolidGrid({3, 3, 3}), false);
    // Waits for the mesh and also for both bake flags to clear, so that the checks below do not
    // run while another bake is pending.
    ASSERT_TRUE(RunUntil([&] {
        return Settled(*obj) && !obj->colliderBakeActive && !obj->colliderBakeRequested && Mc(*obj)->SharedMesh();
    }));
    EXPECT_TRUE(Mc(*obj)->Convex());
    ASSERT_TRUE(obj->colliderBaker);
    // The convex flag has to reach the bake job as well as the collider, since convex and
    // non-convex meshes are baked separately; IsBaked below asks for the convex result.
    EXPECT_EQ(obj->colliderBaker->bakeJob.bakeInfo.Convex, 1);
    EXPECT_EQ(Mc(*obj)->SharedMesh(), obj->cMesh);
    EXPECT_TRUE(engine::MeshBaker::IsBaked(*obj->cMesh, true));
}

TEST_F(QuarrixPhysics, BodyIsKinematicUntilTheFirstBakeThenDynamic) {
    DynamicVoxelObj* obj = WithMeshCollider(true, false);
    // Set before the data is assigned, so that the first bake already uses it. The last check
    // expects the same value on the collider.
    meshSettings->cookingOptions = 6;
    obj->AssignVoxelData(SolidGrid({4, 4, 4}), false);
    Step();
    // Although the body was created dynamic, it is held kinematic until there is a shape to
    // collide with; a dynamic body without one would move through other objects.
    EXPECT_TRUE(Body(*obj)->IsKinematic()) << "frozen while the collider has no mesh";
    EXPECT_FALSE(Mc(*obj)->SharedMesh());
    ASSERT_TRUE(RunUntil([&] { return Mc(*obj)->SharedMesh() != nullptr; }));
    // One more step leaves the object time to release the body after the collider has received its
    // mesh.
    Step();
    EXPECT_FALSE(Body(*obj)->IsKinematic());
    EXPECT_EQ(Mc(*obj)->cookingOptions, 6u);
}

TEST_F(QuarrixPhysics, KinematicBodyStaysKinematicAfterRebakes) {
    DynamicVoxelObj* obj = WithMeshCollider(false, true);
    obj->AssignVoxelData(SolidGrid({6, 6, 6}), false);
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && Mc(*obj)->SharedMesh() && !obj->colliderBakeActive; }));
    EXPECT_TRUE(Body(*obj)->IsKinematic());
    // The removal takes a world position, so the cell (1, 1, 1) is converted through the transform
    // of the mesh child.
    ASSERT_TRUE(obj->AddDestruction_Sphere(obj->targetFilter->GetTransform().TransformPoint({1, 1, 1}), 1));
    // A re-bake hands over a new mesh object, so a changed pointer marks the moment when the
    // collider has been updated.
    const auto first = Mc(*obj)->SharedMesh();
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj) && Mc(*obj)->SharedMesh() != first && !obj->colliderBakeActive; }));
    EXPECT_TRUE(Body(*obj)->IsKinematic()) << "a re-bake does not make a placed object fall";
}

TEST_F(QuarrixPhysics, BoxColliderFollowsTheMeshBounds) {
    DynamicVoxelObj* obj = MakeObject();
    // Keeps the mesh in grid coordinates, which the expected centre relies on.
    obj->setPivot = false;
    auto* box = obj->targetFilter->Owner().AddComponent<BoxCollider>();
    obj->targetCollider = box;
    obj->AssignVoxelData(SolidGrid({4, 2, 6}), false);
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj); }));
    EXPECT_EQ(box->Size(), Vector3(4, 2, 6));
    // Cell centres start at 0, so an edge of 4 spans -0.5 to 3.5 with its middle at 1.5. Edges of
    // 2 and 6 give 0.5 and 2.5 in the same way.
    EXPECT_EQ(box->Center(), Vector3(1.5f, 0.5f, 2.5f));
    obj->Clear();
    EXPECT_EQ(box->Size(), Vector3::zero);
}

// Adds settled targets and bombs to the physics fixture.
class QuarrixExplosive : public QuarrixPhysics {
protected:
    /// A 6³ block with a box collider at `at`.
    DynamicVoxelObj* Target(Vector3 at, int colliders = 1) {
        DynamicVoxelObj* obj = MakeObject();
        obj->GetTransform().SetPosition(at);
        // All the boxes sit on the same child, but only the first is the target collider. Two
        // boxes let one explosion find the same object twice.
        for (int i = 0; i < colliders; ++i) {
            auto* box = obj->targetFilter->Owner().AddComponent<BoxCollider>();
            if (i == 0) obj->targetCollider = box;
            box->SetSize({6, 6, 6});
        }
        obj->AssignVoxelData(SolidGrid({6, 6, 6}), false);
        // Waits until the first mesh is done, so a test starts with an object that can take a
        // removal.
        RunUntil([&] { return Settled(*obj); });
        return obj;
    }
    Quarrix::Explosive* Bomb(Vector3 at, float delay) {
        auto* bomb = SceneObject::Create("Bomb")->AddComponent<Quarrix::Explosive>();
        bomb->GetTransform().SetPosition(at);
        bomb->explosionDelay = delay;
        bomb->explosionForce = 2;
        return bomb;
    }
};

TEST_F(QuarrixExplosive, BombExplodesOnceAfterItsDelay) {
    DynamicVoxelObj* obj = Target({0, 0, 0});
    int requests = 0;
    // The event is raised for a removal request before it is carried out, so this counts requests,
    // not finished removals.
    obj->onShardel.Add([&](DynamicVoxelObj*, Quarrix::VoxDestructionEventArgs&) { ++requests; });
    Quarrix::Explosive* bomb = Bomb({0, 0, 0}, 3);
    // Lets the bomb run its first frame before the start time is read.
    Step();
    const double start = engine::Time::GameTime();
    while (engine::Time::GameTime() - start < 2.9) Step();
    // The delay is 3 s. Checking at 2.9 s and 3.1 s leaves room for the length of a frame on both
    // sides.
    EXPECT_EQ(requests, 0);
    while (engine::Time::GameTime() - start < 3.1) Step();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(bomb->HasExploded());
    Step(100);
    EXPECT_EQ(requests, 1) << "exploding again every later frame repeated the removals";
}

TEST_F(QuarrixExplosive, ShapesForceAndSeveralColliders) {
    struct Case {
        DestructionData::DestructionType type;
        float force;
        int colliders;
        int accepted;
        DestructionData::DestructionType seen;
    };
    using T = DestructionData::DestructionType;
    // A Line request arrives at the object as a Cube, a force of 0.5 removes nothing, and an
    // object with two colliders still loses voxels only once.
    const Case cases[] = {{T::Sphere, 2, 1, 1, T::Sphere},
                          {T::Line, 2, 1, 1, T::Cube},
                          {T::Cube, 2, 1, 1, T::Cube},
                          {T::Sphere, 0.5f, 1, 0, T::Sphere},
                          {T::Sphere, 2, 2, 1, T::Sphere}};
    for (const Case& c : cases) {
        DynamicVoxelObj* obj = Target({0, 0, 0}, c.colliders);
        int asked = 0, accepted = 0;
        DestructionData::DestructionType seen{};
        obj->onShardel.Add([&](DynamicVoxelObj*, Quarrix::VoxDestructionEventArgs& a) {
            ++asked;
            seen = a.DestructionDate.destructionType;
        });
        // Raised when voxels have really been removed, which makes it the measure of an accepted
        // request.
        obj->onVoxelsRemoved.Add([&](const Quarrix::NativeArray<int>&) { ++accepted; });
        Quarrix::Explosive* bomb = Bomb({0, 0, 0}, 0);
        // These cases call Explode directly and do not depend on the delay.
        bomb->isItBomb = false;
        bomb->destructionType = c.type;
        bomb->explosionForce = c.force;
        bomb->Explode();
        RunUntil([&] { return Settled(*obj); });
        EXPECT_EQ(accepted, c.accepted) << static_cast<int>(c.type) << " " << c.force << " " << c.colliders;
        if (c.accepted) {
            EXPECT_EQ(seen, c.seen);
            EXPECT_EQ(asked, 1) << "the other collider's request is refused while the first runs, before listeners";
        }
        // Every case uses the same place, so a target left behind would be hit by the next case's
        // explosion.
        engine::DestroyImmediate(&obj->Owner());
        engine::DestroyImmediate(&bomb->Owner());
    }
}

TEST_F(QuarrixExplosive, ObjectsOutsideTheRadiusAreLeftAlone) {
    DynamicVoxelObj* near = Target({0, 0, 0});
    DynamicVoxelObj* far = Target({40, 0, 0});
    Quarrix::Explosive* bomb = Bomb({0, 0, 0}, 0);
    bomb->isItBomb = false;
    bomb->Explode();
    RunUntil([&] { return Settled(*near) && Settled(*far); });
    // The block starts with 6 * 6 * 6 = 216 voxels, so any lower count shows that the explosion
    // reached it. The far block, 40 units away, must keep them all.
    EXPECT_LT(near->ActiveVoxelCount(), 216);
    EXPECT_EQ(far->ActiveVoxelCount(), 216);
}

TEST_F(QuarrixPhysics, VoxColliderRules) {
    struct Case {
        const char* name;
        const char* own;
        const char* other;
        bool kinematic;
        float speed;
        bool relative;
        bool objScale;
        bool contact;
        float range;  ///< expected range, 0: no request
    };
    // With relative velocity the expected range equals the speed that counts: 20 gives 20, while
    // the tag rules set 15 or 5 whatever the real speed. Without it the speed only decides whether
    // the hit is strong enough, so the 0.2 hit that counts as 15 still gets the plain range of 10.
    const Case cases[] = {
        {"plain hit", "Untagged", "Untagged", false, 3, false, false, true, 10},
        {"too slow", "Untagged", "Untagged", false, 0.5f, false, false, true, 0},
        {"car block on a small building counts 15", "car_block", "small building", false, 2, true, false, true, 15},
        {"block on a car block counts 15", "block", "car_block", false, 0.2f, false, false, true, 10},
        {"car block on a held grabbable counts 5", "car_block", "grabbable", true, 50, true, false, true, 5},
        {"speed scales the range", "Untagged", "Untagged", false, 20, true, false, true, 20},
        {"range in world units", "Untagged", "Untagged", false, 3, false, true, true, 20},
        {"no contact point", "Untagged", "Untagged", false, 3, false, false, false, 0},
    };
    for (const Case& c : cases) {
        DynamicVoxelObj* target = MakeObject();
        // Used by the world unit case: a range of 10 at a voxel size of 0.5 spans 10 / 0.5 = 20
        // cells.
        target->objectScale = 0.5f;
        target->Owner().tag = c.other;
        target->AssignVoxelData(SolidGrid({40, 40, 40}), false);
        RunUntil([&] { return Settled(*target); });
        // Stays 0 if the listener is never called, which is how the table expresses a refused hit.
        float range = 0;
        target->onShardel.Add([&](DynamicVoxelObj*, Quarrix::VoxDestructionEventArgs& a) {
            range = a.DestructionDate.range;
            // The contact normal points up, so the end point lies one range straight below the
            // start, inside the object that was hit.
            EXPECT_EQ(a.DestructionDate.end, a.DestructionDate.start - Vector3::up * a.DestructionDate.range);
        });
        auto* vc = SceneObject::Create("Hitter")->AddComponent<Quarrix::VoxCollider>();
        vc->Owner().tag = c.own;
        vc->useRelativeVelocity = c.relative;
        vc->useObjScale = c.objScale;
        // The contact is filled in by hand, so each rule is tested without a simulated collision
        // and its inexact speeds.
        Quarrix::VoxCollider::Contact contact;
        contact.other = &target->targetFilter->Owner();
        contact.otherBodyKinematic = c.kinematic;
        contact.relativeVelocity = Vector3(0, c.speed, 0);
        contact.hasContact = c.contact;
        contact.point = target->targetFilter->GetTransform().TransformPoint({10, 10, 10});
        contact.normal = Vector3::up;
        // The request is raised within this call, so the range can be read straight away without a
        // step.
        vc->HandleContact(contact);
        EXPECT_FLOAT_EQ(range, c.range) << c.name;
        engine::DestroyImmediate(&target->Owner());
        engine::DestroyImmediate(&vc->Owner());
    }
}

TEST_F(QuarrixPhysics, FragmentsArePushedOnceDynamicAndDeadOnesDropped) {
    DynamicVoxelObj* obj = MakeObject();
    auto* force = obj->Owner().AddComponent<Quarrix::DestructionForce>();
    obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    Step();
    // Fragments are pushed away from this point. With the origin here, a fragment's position is
    // also its push direction.
    obj->lastDestructionPoint = Vector3::zero;
    auto* a = SceneObject::Create("A");
    a->transform.SetPosition({3, 0, 4});
    a->AddComponent<BoxCollider>();
    auto* bodyA = a->AddComponent<Rigidbody>();
    bodyA->SetUseGravity(false);
    bodyA->SetKinematic(true);
    auto* b = SceneObject::Create("B");
    b->AddComponent<Rigidbody>()->SetKinematic(true);
    // Raising the event by hand replaces a real split. The third object has no body that could be
    // pushed, so just two are remembered.
    obj->onFragmentSpawned.Invoke(a);
    obj->onFragmentSpawned.Invoke(b);
    obj->onFragmentSpawned.Invoke(SceneObject::Create("No body"));
    EXPECT_EQ(force->cachedFragments->size(), 2u);
    Step(3);
    EXPECT_EQ(force->cachedFragments->size(), 2u) << "kinematic bodies wait";
    // Changes both fragments before the same step: one may now be pushed, and the other no longer
    // exists and must be skipped without being touched.
    bodyA->SetKinematic(false);
    engine::DestroyImmediate(b);
    Step();
    EXPECT_TRUE(force->cachedFragments->empty()) << "the destroyed fragment is dropped, the dynamic one pushed";
    // The position (3, 0, 4) has length 5, so the direction is (0.6, 0, 0.8), and 10 times that is
    // (6, 0, 8).
    EXPECT_EQ(bodyA->Velocity(), Vector3(6, 0, 8)) << "10 m/s away from the removal";
}

TEST_F(QuarrixPhysics, SmallFragmentRefusesAboutHalfAndIsAlwaysPushed) {
    // Each refusal is a random draw; the fixed seed makes the count the same on every run.
    engine::Random::InitState(99);
    DynamicVoxelObj* obj = MakeObject();
    auto* body = obj->Owner().AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    auto* mod = obj->Owner().AddComponent<Quarrix::Mod_SmallFragment>();
    obj->AssignVoxelData(SolidGrid({2, 2, 2}), false);
    RunUntil([&] { return Settled(*obj); });
    ASSERT_TRUE(mod->isSmallFragment);
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        // Clears the previous push, so that each round measures a single one. A removal 2 units
        // below the body pushes it straight up at 10.
        body->SetVelocity(Vector3::zero);
        Quarrix::VoxDestructionEventArgs args;
        args.DestructionDate.start = obj->GetTransform().Position() + Vector3(0, -2, 0);
        obj->onShardel.Invoke(obj, args);
        refused += args.BlockDestruction;
        EXPECT_EQ(body->Velocity(), Vector3(0, 10, 0));
    }
    // Around 100 of 200 refusals are expected; the wide limits test for roughly half without
    // fixing the exact sequence.
    EXPECT_GT(refused, 70);
    EXPECT_LT(refused, 130);
}

TEST_F(QuarrixPhysics, FallingBodyWithVoxColliderCarvesTheObjectItHits) {
    DynamicVoxelObj* ground = MakeObject();
    // Keeps the block in grid coordinates, with its top at 3.5, so the rock at (5, 8, 5) starts
    // above the middle.
    ground->setPivot = false;
    auto* box = ground->targetFilter->Owner().AddComponent<BoxCollider>();
    ground->targetCollider = box;
    ground->AssignVoxelData(SolidGrid({10, 4, 10}), false);
    ASSERT_TRUE(RunUntil([&] { return Settled(*ground); }));
    auto* rock = SceneObject::Create("Rock");
    rock->transform.SetPosition({5, 8, 5});
    rock->AddComponent<engine::SphereCollider>();
    // This body keeps gravity, which alone brings the rock down. The whole path from a simulated
    // contact to removed voxels is tested here, unlike in the table of rules above.
    rock->AddComponent<Rigidbody>();
    auto* vc = rock->AddComponent<Quarrix::VoxCollider>();
    vc->destructionRadius = 2;
    int removed = 0;
    ground->onVoxelsRemoved.Add([&](const Quarrix::NativeArray<int>& l) { removed += static_cast<int>(l.size()); });
    ASSERT_TRUE(RunUntil([&] { return removed > 0; }));
    // The block has 10 * 4 * 10 = 400 voxels at first.
    EXPECT_LT(ground->ActiveVoxelCount(), 400);
}

TEST_F(QuarrixPhysics, TearDownPlaysTheEffectInAColourOfTheObject) {
    // The effect lives in the template scene and serves as the pattern from which the played copy
    // is made.
    SceneObject* effect = engine::SceneManager::TemplateScene().CreateObject("Dust");
    effect->AddComponent<engine::ParticleSystem>()->startColor = engine::Color::white;
    DynamicVoxelObj* obj = MakeObject();
    obj->GetTransform().SetPosition({3, 2, 1});
    auto* mod = obj->Owner().AddComponent<Quarrix::Mod_DestroyParticleEffect>();
    mod->particleEffect = effect;
    mod->setParticleColor = true;
    mod->destroyTime = 0.5f;
    // A single green voxel leaves one possible colour, and the effect itself is white, so green
    // can only come from the object.
    obj->AssignVoxelData(MakeGrid({1, 1, 1}, [](int, int, int) { return Voxel(0, 1); }, {engine::Color::green}), false);
    ASSERT_TRUE(RunUntil([&] { return Settled(*obj); }));
    obj->DestroyVoxObj();
    engine::ParticleSystem* copy = nullptr;
    for (auto* p : engine::FindObjectsOfType<engine::ParticleSystem>()) copy = p;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->startColor, engine::Color::green);
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(3, 2, 1));
    // The reference becomes empty when its object is destroyed, so it can be checked afterwards
    // where the raw pointer would dangle.
    engine::Ref<SceneObject> ref = &copy->Owner();
    Step(30);
    EXPECT_FALSE(ref) << "removed after destroyTime";
}

}  // namespace
}  // namespace vs::test
