// Fragment lifetimes: the timed removal, the register of live fragments, and how long the pieces of each kind
// of removal stay.
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "tests/voxel/shardel/ShardelFixture.h"
#include "voxel/shardel/FragmentsAmountController.h"
#include "engine/render/MeshFilter.h"
#include "voxel/shardel/ObjectDestruction.h"

namespace {

using engine::Vector3;
using Shardel::VoxelObject;
using vs::test::Box;

class ShardelLifetime : public vs::test::ShardelTest {
protected:
    /// An object with a timed removal whose first child shows `mesh`.
    static engine::SceneObject* Timed(float seconds, std::shared_ptr<engine::Mesh> mesh) {
        engine::SceneObject* object = engine::SceneObject::Create("Timed");
        engine::SceneObject* child = engine::SceneObject::Create("Mesh", &object->transform);
        child->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
        object->AddComponent<Shardel::ObjectDestruction>()->time_until_destroy = seconds;
        return object;
    }
};

TEST_F(ShardelLifetime, TimedRemovalCountsGameTimeFromTheStart) {
    struct Case {
        float seconds;
        int framesAlive;  // frames of 0.02 s after the start frame
    };
    const Case cases[] = {{0, 0}, {0.1f, 4}, {2, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        engine::Log::Capture log;
        engine::Ref<engine::SceneObject> object = Timed(c.seconds, std::make_shared<engine::Mesh>());
        engine::Ref<engine::Transform> child = object->transform.GetChild(0);
        Step();  // the start frame
        Step(c.framesAlive);
        EXPECT_FALSE(object.IsNone());
        Step();
        EXPECT_TRUE(object.IsNone());
        EXPECT_TRUE(child.IsNone());
        EXPECT_EQ(log.Count("VoxFragMeshDestroyed"), 1);
    }
}

TEST_F(ShardelLifetime, TimedRemovalStandsStillAtTimeScaleZero) {
    engine::Ref<engine::SceneObject> object = Timed(0.1f, nullptr);
    Step();
    engine::Time::SetTimeScale(0);
    Step(100);
    EXPECT_FALSE(object.IsNone());
    engine::Time::SetTimeScale(1);
    Step(6);
    EXPECT_TRUE(object.IsNone());
}

TEST_F(ShardelLifetime, ObjectWithoutMeshChildGoesQuietly) {
    engine::Log::Capture log;
    engine::SceneObject* bare = engine::SceneObject::Create("Bare");
    bare->AddComponent<Shardel::ObjectDestruction>()->time_until_destroy = 0;
    engine::Ref<engine::SceneObject> ref = bare;
    Step(2);
    EXPECT_TRUE(ref.IsNone());
    EXPECT_FALSE(log.Contains("VoxFragMeshDestroyed"));
}

// A projectile template's mesh is shared by every copy: one copy's removal must leave it intact for the others.
TEST_F(ShardelLifetime, SharedMeshSurvives) {
    auto shared = engine::Mesh::Cube();
    Timed(0, shared);
    engine::SceneObject* other = engine::SceneObject::Create("Other");
    other->AddComponent<engine::MeshFilter>()->mesh = shared;
    Step(3);
    EXPECT_EQ(shared->VertexCount(), 24);
    EXPECT_EQ(other->GetComponent<engine::MeshFilter>()->mesh, shared);
}

TEST_F(ShardelLifetime, RegisterDropsDestroyedFragments) {
    auto* reg = engine::SceneObject::Create("Register")->AddComponent<Shardel::FragmentsAmountController>();
    std::vector<engine::SceneObject*> all;
    for (int i = 0; i < 10; ++i) {
        all.push_back(engine::SceneObject::Create("F" + std::to_string(i)));
        reg->fragments.emplace_back(all.back());
    }
    for (int i : {1, 4, 9}) engine::Destroy(all[static_cast<size_t>(i)]);
    Step();
    Step();
    ASSERT_EQ(reg->fragments.size(), 7u);
    const int kept[] = {0, 2, 3, 5, 6, 7, 8};
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(reg->fragments[k].Get(), all[static_cast<size_t>(kept[k])]);
}

// How long the pieces stay, by the voxel object's tag: the fragments of a fragmenting removal go after their
// drawn time (also when they were hidden until the new mesh showed them); pre-computed fragments released by
// the job path are hidden again; collapse pieces and active-removal cubes stay.
TEST_F(ShardelLifetime, FragmentLifetimesByTag) {
    WriteVox("cube.vox", {Box(8, 8, 8)});
    struct Case {
        const char* tag;
        float latest;  // seconds
        float earliest;
    };
    const Case cases[] = {{"block", 1.0f, 0.1f}, {"ground", 1.0f, 0.1f}, {"BigMob", 1.3f, 0.9f}, {"house", 10.0f, 5.0f}};
    for (const Case& c : cases) {
        for (bool delay : {false, true}) {
            SCOPED_TRACE(std::string(c.tag) + (delay ? " delayed" : ""));
            VoxelObject* v = Spawn("Wall", "cube.vox", [&](VoxelObject& o) {
                o.destructible = true;
                o.destructionType = VoxelObject::DestructionType::FragmentationRemoval;
                o.delayRecalculation = delay;
                o.loadingTime = 1;
            });
            v->Owner().tag = c.tag;
            Step();
            ASSERT_TRUE(StepUntilMeshed(*v));
            v->ComputeCollision(0.7f, v->MeshSpace().TransformPoint(Vector3(4, 4, 7.6f)), Vector3::up, -1);
            std::vector<engine::Ref<engine::SceneObject>> fragments;
            Step(delay ? 12 : 0);
            for (engine::SceneObject* o : engine::AllLoadedObjects(true))
                if (o->name == "Wall Fragment") fragments.emplace_back(o);
            ASSERT_FALSE(fragments.empty());
            for (auto& f : fragments) EXPECT_TRUE(f->ActiveSelf()) << "shown with the new mesh";
            // With the delay, fragments are made one frame apart, starting the frame after the hit.
            const int early = static_cast<int>(c.earliest / 0.02f) - (delay ? 16 : 2);
            engine::Engine::Frames(early, 0.02f);
            for (auto& f : fragments) EXPECT_FALSE(f.IsNone());
            engine::Engine::Frames(static_cast<int>((c.latest - c.earliest) / 0.02f) + 14, 0.02f);
            for (auto& f : fragments) EXPECT_TRUE(f.IsNone());
            engine::DestroyImmediate(&v->Owner());
        }
    }
}

TEST_F(ShardelLifetime, CubesAndCollapsedPiecesStay) {
    WriteVox("tower.vox", {Box(1, 1, 9)});
    VoxelObject* v = Spawn("Tower", "tower.vox", [](VoxelObject& o) {
        o.destructible = true;
        o.collapse = true;
        o.destructionType = VoxelObject::DestructionType::ActiveVoxelRemoval;
        o.delayRecalculation = false;
    });
    Step();
    ASSERT_TRUE(StepUntilMeshed(*v));
    v->ComputeCollision(0.7f, v->MeshSpace().TransformPoint(Vector3(0, 0, 3)), Vector3::up, 0);
    ASSERT_TRUE(Settle(*v));
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    for (engine::SceneObject* o : engine::AllLoadedObjects(true))
        if (o->name == "Cube" || o->name == "Tower Fragment Collapsed") pieces.emplace_back(o);
    ASSERT_EQ(pieces.size(), 2u);
    engine::Engine::Frames(1000, 0.02f);
    for (auto& p : pieces) EXPECT_FALSE(p.IsNone());
}

}  // namespace
