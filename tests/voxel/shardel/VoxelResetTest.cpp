// Resetting a resetable voxel object: the loaded grid back (again after a second reset), pre-computed fragments
// back under their parent and hidden, fragmenting pieces destroyed, running removals, selections and collapse
// passes abandoned, and the warning on an object that is not resetable.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Objects.h"
#include "tests/voxel/shardel/EffectsFixture.h"
#include "voxel/shardel/CollapseBuilder.h"
#include "voxel/shardel/VoxelFragment.h"
#include "voxel/shardel/VoxelStruct.h"

namespace {

using engine::Vector3;
using Shardel::VoxelObject;
using Type = VoxelObject::DestructionType;
using vs::test::Box;

// A fragment list whose fragment k is the column of cells (x, y, 0..Z-1) with k = x + y * X.
std::string ColumnList(int X, int Y, int Z) {
    std::string text;
    for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x) {
            if (!text.empty()) text += ";";
            for (int z = 0; z < Z; ++z) text += (z ? "," : "") + std::to_string(x + (y + z * Y) * X);
        }
    return text;
}

class VoxelReset : public vs::test::EffectsTest {
protected:
    static constexpr int X = 8, Y = 2, Z = 4;
    static constexpr int kVoxels = X * Y * Z;

    VoxelObject* Wall(Type type, const std::function<void(VoxelObject&)>& setup = nullptr) {
        WriteVox("wall.vox", {Box(X, Y, Z)});
        WriteText("wall_0.txt", ColumnList(X, Y, Z));
        return Load("Wall", "wall.vox", [&](VoxelObject& o) {
            o.destructionType = type;
            o.isResetable = true;
            if (setup) setup(o);
        });
    }
    static Vector3 CellWorld(VoxelObject& v, Vector3 cell) { return v.MeshSpace().TransformPoint(cell); }
    static int Shown(const VoxelObject& v) {
        int n = 0;
        for (const auto& t : v.fragmentsT) n += t && t->Owner().ActiveSelf();
        return n;
    }
    static void ExpectGridIs(const VoxelObject& v, const std::vector<Shardel::Voxel>& loaded) {
        ASSERT_EQ(v.data.Length(), static_cast<int>(loaded.size()));
        for (int i = 0; i < v.data.Length(); ++i) {
            EXPECT_EQ(v.data[i].active, loaded[static_cast<size_t>(i)].active) << "voxel " << i;
            EXPECT_EQ(v.data[i].color, loaded[static_cast<size_t>(i)].color) << "voxel " << i;
        }
    }
};

// Two rounds of two hits and a reset: each hit of 0.7 releases floor(21 / 3.5) = 6 columns of 4 voxels; each reset
// brings back the loaded grid (the kept copy is not the live grid, so the second reset restores it too), puts
// every fragment back where it was built, hidden and selectable, with no hide pending from its release.
TEST_F(VoxelReset, PreCalculatedFragmentsComeBackTwice) {
    VoxelObject* v = Wall(Type::PreCalculatedFragments);
    ASSERT_EQ(v->fragmentsT.size(), static_cast<size_t>(X * Y));
    const std::vector<Shardel::Voxel> loaded = *v->data.Blocks;
    const int loadedVertices = v->meshFiler->mesh->VertexCount();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (int hit = 1; hit <= 2; ++hit) {
            v->ComputeCollision(0.7f, CellWorld(*v, Vector3(0, 0, 0)), Vector3::up, -1);
            Step(2);
            EXPECT_EQ(Shown(*v), 6 * hit);
            EXPECT_EQ(v->GetVoxelCount(), kVoxels - 24 * hit);
        }
        v->ResetModel(true);
        ExpectGridIs(*v, loaded);
        EXPECT_EQ(v->GetVoxelCount(), kVoxels);
        EXPECT_TRUE(v->destructible);
        EXPECT_EQ(v->destructionCount, 0);
        for (const auto& t : v->fragmentsT) {
            ASSERT_TRUE(t);
            const auto* fragment = t->Owner().GetComponent<Shardel::VoxelFragment>();
            EXPECT_EQ(t->Parent(), v->fragmentParent.Get());
            EXPECT_FALSE(t->Owner().ActiveSelf());
            EXPECT_FALSE(fragment->released);
            EXPECT_LT((t->Position() - fragment->startPosition).Magnitude(), 1e-4f);
            EXPECT_FALSE(fragment->IsInvoking("DestroyFrag")) << "a stale hide would cut the next release short";
        }
        Step(2);
        EXPECT_EQ(v->meshFiler->mesh->VertexCount(), loadedVertices) << "the whole model is meshed again";
    }
}

TEST_F(VoxelReset, FragmentingPiecesAreDestroyedOnlyWhenAsked) {
    VoxelObject* v = Wall(Type::FragmentationRemoval);
    const std::vector<Shardel::Voxel> loaded = *v->data.Blocks;
    auto pieces = [&] {
        int n = 0;
        for (auto* piece : engine::FindObjectsOfType<Shardel::VoxelStruct>(true))
            n += piece->voxOrigin.Get() == v && !piece->Owner().IsBeingDestroyed();
        return n;
    };
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(0, 0, 0)), Vector3::up, -1);
    Step(2);
    const int made = pieces();
    ASSERT_GT(made, 0);
    v->ResetModel(false);
    ExpectGridIs(*v, loaded);
    EXPECT_EQ(pieces(), made) << "pieces stay without removeFragments";
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(7, 1, 3)), Vector3::up, -1);
    Step(2);
    ASSERT_GT(pieces(), made);
    v->ResetModel(true);
    Step();
    EXPECT_EQ(pieces(), 0);
    ExpectGridIs(*v, loaded);
}

// A reset while a removal waits for its fragment selection: the removal is abandoned (it releases nothing later)
// and the count of running removals is 0.
TEST_F(VoxelReset, RunningRemovalIsAbandoned) {
    VoxelObject* v = Wall(Type::PreCalculatedFragments, [](VoxelObject& o) { o.delayRecalculation = true; });
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(0, 0, 0)), Vector3::up, -1);
    ASSERT_EQ(v->destructionCount, 1);
    ASSERT_NE(v->fragmentBuilder, nullptr) << "the selection waits a frame";
    v->ResetModel(true);
    EXPECT_EQ(v->destructionCount, 0);
    EXPECT_EQ(v->fragmentBuilder, nullptr);
    Step(3);
    EXPECT_EQ(Shown(*v), 0);
    EXPECT_EQ(v->GetVoxelCount(), kVoxels);
    EXPECT_EQ(v->destructionCount, 0);
}

// A collapse pass asked for, or running, when the reset comes is abandoned: no piece splits off the whole grid.
TEST_F(VoxelReset, CollapsePassIsAbandoned) {
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "asked for");
        VoxelObject* v = Wall(Type::PassiveVoxelRemoval, [](VoxelObject& o) { o.collapse = true; });
        for (int y = 0; y < Y; ++y)
            for (int z = 0; z < Z; ++z) v->RemoveVoxel(v->data.Index(3, y, z));
        v->needsCollapsing = true;
        if (running) {
            v->needsCollapsing = false;
            v->collapseBuilder = std::make_unique<Shardel::CollapseBuilder>(v->data.GetVoxels(), Vector3(v->length));
            v->activeCollapsing = true;
        }
        v->ResetModel(true);
        EXPECT_FALSE(v->activeCollapsing);
        EXPECT_FALSE(v->needsCollapsing);
        Step(3);
        EXPECT_EQ(engine::FindObject("Wall Fragment Collapsed"), nullptr);
        EXPECT_EQ(v->GetVoxelCount(), kVoxels);
        engine::DestroyImmediate(&v->Owner());
    }
}

TEST_F(VoxelReset, FullyRemovedObjectComesBack) {
    VoxelObject* v = Wall(Type::PassiveVoxelRemoval, [](VoxelObject& o) { o.destroyWhenFullyDestroyed = false; });
    v->ComputeCollision(10, CellWorld(*v, Vector3(4, 1, 2)), Vector3::up, -1);
    Step(2);
    ASSERT_FALSE(v->Exists());
    ASSERT_FALSE(v->destructible) << "an empty mesh leaves the object inert";
    v->ResetModel(true);
    EXPECT_TRUE(v->destructible);
    Step(2);
    ASSERT_TRUE(v->meshFiler->mesh);
    EXPECT_GT(v->meshFiler->mesh->VertexCount(), 0);
    EXPECT_TRUE(v->Exists());
}

TEST_F(VoxelReset, ObjectThatIsNotResetableOnlyWarns) {
    VoxelObject* v = Wall(Type::PassiveVoxelRemoval, [](VoxelObject& o) { o.isResetable = false; });
    v->ComputeCollision(0.7f, CellWorld(*v, Vector3(0, 0, 0)), Vector3::up, -1);
    Step();
    const int left = v->GetVoxelCount();
    ASSERT_LT(left, kVoxels);
    engine::Log::Capture log;
    v->ResetModel(true);
    EXPECT_EQ(log.Count("You can not reset a Voxel Object that is not set to be resetable. Make sure to check the "
                        "resetable bool!"),
              1);
    Step(2);
    EXPECT_EQ(v->GetVoxelCount(), left);
}

}  // namespace
