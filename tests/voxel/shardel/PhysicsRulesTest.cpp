// Physics of voxel objects: colliders and bodies of the mesh child by tag, bodies that removals and collapses add,
// and the bodies of fragments.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Objects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/voxel/shardel/ShardelFixture.h"
#include "voxel/shardel/LayersIncludeExcludeForFragments.h"
#include "voxel/shardel/MeshChild.h"
#include "voxel/shardel/VoxelFragment.h"

namespace {

using engine::MeshCollider;
using engine::Rigidbody;
using engine::Vector3;
using Shardel::VoxelObject;
using vs::test::Box;

// Checks which collider and Rigidbody a voxel object puts on its mesh child, and what bodies the
// pieces broken off it get. The tests write a small model, spawn an object on it with its settings
// already changed, and step a frame so that it starts. They then read the components of the child,
// or call ComputeCollision and look at the pieces. Layer names and hooks are global, so both are
// set up for each test and reset after it.
class ShardelPhysics : public vs::test::ShardelTest {
protected:
    void SetUp() override {
        ShardelTest::SetUp();
        // The tag table expects layers 8 and 9, so these numbers need their names before an object
        // starts.
        engine::Layers::SetName(8, "block");
        engine::Layers::SetName(9, "car_block_layer");
    }
    void TearDown() override {
        engine::Layers::ResetNames();
        ShardelTest::TearDown();
    }
    // Dereferences meshFiler, so a test has to step the object once before calling this.
    static engine::SceneObject& Child(VoxelObject& v) { return v.meshFiler->Owner(); }
};

TEST_F(ShardelPhysics, TagRulesOfTheMeshChild) {
    // What one tag must lead to when the object starts with physics. The kinematic and gravity
    // values count only in rows where body is true.
    struct Case {
        const char* tag;
        bool body;
        bool kinematic;
        bool gravity;
        bool convex;
        int layer;
        bool colliderOn;
    };
    const Case cases[] = {
        {"small building", true, true, true, false, 0, true},
        {"block", true, true, true, false, 8, true},
        {"ground", true, true, true, false, 0, true},
        {"BigMob", false, false, false, false, 0, true},
        {"voxelVehicle", false, false, false, true, 0, true},
        {"airbaloon_voxel_obj", false, false, false, true, 0, true},
        {"car_block", true, true, false, true, 9, true},
        {"multi_color_block", false, false, false, true, 0, false},
        {"building", true, false, true, true, 0, true},
    };
    WriteVox("model.vox", {Box(3, 2, 2)});
    int bigMobColliders = 0;
    // Captures a local counter by reference, which works because the fixture empties the hooks
    // again after each test.
    Shardel::ShardelHooks::Get().addBigMobVoxCollider = [&](VoxelObject&, engine::SceneObject&) { ++bigMobColliders; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        VoxelObject* v = Spawn("Obj", "model.vox", [](VoxelObject& o) {
            o.startWithPhysics = true;
            o.totalMass = 7;
            o.drag = 0.25f;
        });
        // Set before the step in which the object starts, because the rules are applied at the
        // start and the child takes over the tag there.
        v->Owner().tag = c.tag;
        Step();
        engine::SceneObject& child = Child(*v);
        EXPECT_EQ(child.tag, c.tag);
        // True for every row, also for tags that get no Rigidbody, so this flag alone does not
        // tell whether a body exists.
        EXPECT_TRUE(v->activeRb);
        auto* body = child.GetComponent<Rigidbody>();
        // An ASSERT, so that a wrong row ends the test before the settings of a body are compared.
        ASSERT_EQ(body != nullptr, c.body);
        if (body) {
            EXPECT_EQ(body->IsKinematic(), c.kinematic);
            EXPECT_EQ(body->UseGravity(), c.gravity);
            EXPECT_FLOAT_EQ(body->Mass(), 7);
            EXPECT_FLOAT_EQ(body->Drag(), 0.25f);
            EXPECT_EQ(body->Interpolation(), engine::RigidbodyInterpolation::Interpolate);
        }
        auto* collider = child.GetComponent<MeshCollider>();
        ASSERT_TRUE(collider);
        EXPECT_EQ(collider->Convex(), c.convex);
        // The multi_color_block row still has a collider component, but a disabled one, so asking
        // for the component is not enough to know that it collides.
        EXPECT_EQ(collider->Enabled(), c.colliderOn);
        EXPECT_EQ(child.layer, c.layer);
        EXPECT_EQ(child.transform.LocalEulerAngles(), Shardel::MeshChild::Rotation().EulerAngles());
        if (std::string(c.tag) == "small building") {
            EXPECT_FLOAT_EQ(v->destructionGS->collisionForce, 5);
        }
        // Waiting for a mesh here would only run into the frame limit, so this tag is checked for
        // having none.
        if (std::string(c.tag) == "car_block") {
            EXPECT_FALSE(v->meshFiler->mesh) << "waits for its owner";
        } else {
            // The mesh comes from a job and may take several frames. Once it is there, the
            // collider must use the very same mesh as the filter.
            ASSERT_TRUE(StepUntilMeshed(*v));
            EXPECT_EQ(collider->SharedMesh(), v->meshFiler->mesh);
        }
        // Removes the object at once, so the next row starts without it; v and child must not be
        // used after this.
        engine::DestroyImmediate(&v->Owner());
    }
    // Only the BigMob row may call the hook, and only once.
    EXPECT_EQ(bigMobColliders, 1);
}

TEST_F(ShardelPhysics, FrozenGroundModelIsKinematic) {
    WriteVox("destroy-ground.vox", {Box(2, 2, 1)});
    WriteVox("other-ground.vox", {Box(2, 2, 1)});
    // Both objects have the same shape, tag and constraints, so the file name is all that can make
    // one kinematic and the other not.
    for (auto [file, kinematic] : {std::pair{"destroy-ground.vox", true}, std::pair{"other-ground.vox", false}}) {
        SCOPED_TRACE(file);
        VoxelObject* v = Spawn("Ground", file, [](VoxelObject& o) {
            o.startWithPhysics = true;
            o.constraints = engine::RigidbodyConstraints::FreezeAll;
        });
        v->Owner().tag = "terrain";
        Step();
        auto* body = Child(*v).GetComponent<Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_EQ(body->IsKinematic(), kinematic);
        EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::FreezeAll);
        engine::DestroyImmediate(&v->Owner());
    }
}

// Neither object starts with physics: one gets a collider and the forwarding hook, the other opts
// out of its collider. Neither may end up with a Rigidbody.
TEST_F(ShardelPhysics, CollidersWithoutPhysics) {
    WriteVox("model.vox", {Box(3, 2, 2)});
    int forwarders = 0;
    float scale = 0;
    // Records the scale it is given, to show that collisionScale reaches the hook unchanged.
    Shardel::ShardelHooks::Get().addVoxelCollider = [&](VoxelObject&, engine::SceneObject&, float s) {
        ++forwarders;
        scale = s;
    };
    VoxelObject* plain = Spawn("Plain", "model.vox", [](VoxelObject& o) {
        o.addVoxelCollider = true;
        o.collisionScale = 0.5f;
    });
    VoxelObject* none = Spawn("None", "model.vox", [](VoxelObject& o) { o.createCollider = false; });
    Step();
    // The collider's mesh can be compared only once the job has delivered one.
    ASSERT_TRUE(StepUntilMeshed(*plain));
    auto* collider = Child(*plain).GetComponent<MeshCollider>();
    ASSERT_TRUE(collider);
    EXPECT_FALSE(collider->Convex());
    EXPECT_EQ(collider->SharedMesh(), plain->meshFiler->mesh);
    EXPECT_FALSE(Child(*plain).GetComponent<Rigidbody>());
    EXPECT_FALSE(plain->activeRb);
    // Two objects started but only one set addVoxelCollider, so a count of 1 also shows that the
    // other did not call the hook.
    EXPECT_EQ(forwarders, 1);
    EXPECT_FLOAT_EQ(scale, 0.5f);
    EXPECT_FALSE(Child(*none).GetComponent<MeshCollider>());
}

TEST_F(ShardelPhysics, FirstRemovalGivesABodyWithPhysicsOnCollision) {
    WriteVox("model.vox", {Box(4, 4, 4)});
    VoxelObject* v = Spawn("Obj", "model.vox", [](VoxelObject& o) {
        o.destructible = true;
        o.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
        // Without the delay the effects of a hit are there when ComputeCollision returns, which
        // lets the checks below run without another frame.
        o.delayRecalculation = false;
        o.destructionGS->physicsOnCollision = true;
        o.totalMass = 3;
        o.collisionMode = engine::CollisionDetectionMode::Continuous;
    });
    Step();
    // physicsOnCollision alone adds nothing at the start; the body has to wait for a removal.
    EXPECT_FALSE(Child(*v).GetComponent<Rigidbody>());
    // The point is written in the model's own coordinates and converted, because ComputeCollision
    // takes a world position.
    v->ComputeCollision(0.7f, v->MeshSpace().TransformPoint(Vector3(2, 2, 3.6f)), Vector3::up, -1);
    auto* body = Child(*v).GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(v->activeRb);
    EXPECT_FLOAT_EQ(body->Mass(), 3);
    EXPECT_EQ(body->GetCollisionDetectionMode(), engine::CollisionDetectionMode::Continuous);
    // Differs from an object that never gets a body, whose collider stays non-convex in
    // CollidersWithoutPhysics.
    EXPECT_TRUE(Child(*v).GetComponent<MeshCollider>()->Convex());
    // A second removal must reuse the existing body, so the count stays at 1.
    v->ComputeCollision(0.7f, v->MeshSpace().TransformPoint(Vector3(2, 2, 3.6f)), Vector3::up, -1);
    EXPECT_EQ(Child(*v).GetComponents<Rigidbody>().size(), 1u);
}

TEST_F(ShardelPhysics, FragmentBodies) {
    WriteVox("model.vox", {Box(10, 10, 10)});
    // The masks sit two levels above the voxel object, Giant over Arm over Part, so they are found
    // only by searching beyond the direct parent.
    engine::SceneObject* holder = engine::SceneObject::Create("Giant");
    auto* layers = holder->AddComponent<Shardel::LayersIncludeExcludeForFragments>();
    layers->include_layer_mask = 0x30;
    layers->exclude_layer_mask = 0x4;
    engine::SceneObject* mid = engine::SceneObject::Create("Arm", &holder->transform);
    VoxelObject* v = Spawn("Part", "model.vox", [](VoxelObject& o) {
        o.destructible = true;
        o.destructionType = VoxelObject::DestructionType::FragmentationRemoval;
        o.delayRecalculation = false;
        o.totalMass = 1000;
        o.angularDrag = 0.5f;
    }, &mid->transform);
    // This tag gives the mesh child no body in the tag table, yet its fragments must have one.
    v->Owner().tag = "BigMob";
    Step();
    v->ComputeCollision(0.7f, v->MeshSpace().TransformPoint(Vector3(5, 5, 9.6f)), Vector3(0, 0, 1), -1);
    int fragments = 0;
    for (engine::SceneObject* o : engine::AllLoadedObjects(true)) {
        // Fragments are recognised by name: the name of the object they came from followed by "
        // Fragment".
        if (o->name != "Part Fragment") continue;
        ++fragments;
        auto* body = o->GetComponent<Rigidbody>();
        ASSERT_TRUE(body);
        // The body sits on the fragment itself and the collider on its first child.
        auto* mesh = o->transform.GetChild(0)->Owner().GetComponent<MeshCollider>();
        ASSERT_TRUE(mesh);
        EXPECT_TRUE(mesh->Convex());
        EXPECT_FLOAT_EQ(body->AngularDrag(), 0.5f);
        EXPECT_EQ(body->IncludeLayers(), 0x30u);
        EXPECT_EQ(body->ExcludeLayers(), 0x4u);
        // A share of the mass: 1000 / 1000 cells per voxel, and the impulse along the normal.
        const float mass = body->Mass();
        // At a mass of 1 per voxel the mass equals the voxel count, so it must be a whole number,
        // here from 1 to 9.
        EXPECT_GE(mass, 1.0f);
        EXPECT_LE(mass, 9.0f);
        EXPECT_FLOAT_EQ(mass, std::round(mass));
        // Every fragment gets the same impulse of 0.1, so heavier ones move slower: a mass of 4
        // gives 0.025. No frame runs after the hit, so gravity and drag have not changed the
        // velocity yet.
        EXPECT_EQ(body->Velocity(), Vector3(0, 0, 0.1f / mass)) << "pushed along the hit normal";
    }
    // Without this the test would pass when the hit made no fragments and the loop checked
    // nothing.
    EXPECT_GT(fragments, 0);
}

TEST_F(ShardelPhysics, PreComputedFragmentBodies) {
    WriteVox("wall.vox", {Box(8, 2, 1)});
    // Eight groups of two indices cover the 16 cells of the 8 x 2 x 1 wall. The file has to exist
    // before the object starts.
    WriteText("wall_0.txt", "0,1;2,3;4,5;6,7;8,9;10,11;12,13;14,15");
    VoxelObject* v = Spawn("Wall", "wall.vox", [](VoxelObject& o) {
        o.destructible = true;
        o.delayRecalculation = false;
        o.totalMass = 16;
        o.constraints = engine::RigidbodyConstraints::FreezeRotation;
    });
    Step();
    // These bodies exist before any hit. Each holds 2 of 16 cells and so 2 of the total mass of
    // 16.
    for (auto& t : v->fragmentsT) {
        auto* body = t->Owner().GetComponent<Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_FLOAT_EQ(body->Mass(), 2);
        EXPECT_EQ(body->Constraints(), engine::RigidbodyConstraints::None) << "constraints come with the release";
    }
    // Fetched before the hit so that the check afterwards looks at the same fragment.
    engine::Transform* t = v->fragmentsT[0].Get();
    v->ComputeCollision(0.7f, t->Position(), Vector3::up, -1);
    EXPECT_EQ(t->Owner().GetComponent<Rigidbody>()->Constraints(), engine::RigidbodyConstraints::FreezeRotation);
}

TEST_F(ShardelPhysics, ActiveRemovalCubes) {
    WriteVox("model.vox", {Box(4, 4, 4)});
    VoxelObject* v = Spawn("Obj", "model.vox", [](VoxelObject& o) {
        o.destructible = true;
        o.destructionType = VoxelObject::DestructionType::ActiveVoxelRemoval;
        o.delayRecalculation = false;
        // One unit for each of the 4 * 4 * 4 cells, which is why every cube must weigh 1.
        o.totalMass = 64;
        // The cubes must come out at the size of the object's voxels, so their local scale repeats
        // this value.
        o.objectScale = 0.5f;
    });
    Step();
    v->ComputeCollision(0.4f, v->MeshSpace().TransformPoint(Vector3(2, 2, 3.6f)), Vector3::up, -1);
    int cubes = 0;
    for (engine::SceneObject* o : engine::AllLoadedObjects(true)) {
        if (o->name != "Cube") continue;
        ++cubes;
        ASSERT_TRUE(o->GetComponent<engine::BoxCollider>());
        auto* body = o->GetComponent<Rigidbody>();
        ASSERT_TRUE(body);
        EXPECT_FLOAT_EQ(body->Mass(), 1);
        EXPECT_FLOAT_EQ(body->Drag(), 0);
        EXPECT_FLOAT_EQ(body->AngularDrag(), 0.05f);
        EXPECT_EQ(o->transform.LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
    }
    // The count belongs to this strength, hit point and model; changing one of them can change how
    // many voxels are removed, and each removed voxel leaves one cube.
    EXPECT_EQ(cubes, 12);
}

}  // namespace
