// Collapse: the piece search against a literal reference, the keeper choice, split-off pieces, the physics limit
// and removals that happen while the search runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "engine/core/Objects.h"
#include "tests/voxel/shardel/GridFixtures.h"
#include "tests/voxel/shardel/ShardelFixture.h"
#include "voxel/shardel/CollapseBuilder.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "voxel/shardel/VoxelStruct.h"

namespace {

using engine::Vector3;
using engine::Vector3Int;
using Shardel::VoxelObject;
using vs::test::Box;
using vs::test::Model;

// The piece search as described: a queue grown from the lowest active index, neighbours +x, +y, +z, -x, -y, -z,
// membership looked up in the queue and in the result; -1 after each piece.
std::vector<int> ReferencePieces(const std::vector<int>& flags, Vector3Int size) {
    std::vector<int> result;
    std::set<int> inResult;
    const int X = size.x, Y = size.y, Z = size.z;
    int left = 0;
    for (int f : flags) left += f == 1;
    if (left < 1) return result;
    for (;;) {
        int start = -1;
        for (int i = 0; i < static_cast<int>(flags.size()); ++i)
            if (flags[i] == 1 && !inResult.count(i)) {
                start = i;
                break;
            }
        if (start < 0) break;
        std::vector<int> queue{start};
        std::set<int> inQueue{start};
        for (size_t p = 0; p < queue.size(); ++p) {
            const int i = queue[p];
            const int x = i % X, y = (i / X) % Y, z = i / (X * Y);
            const int d[6][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
            for (auto& s : d) {
                const int nx = x + s[0], ny = y + s[1], nz = z + s[2];
                if (nx < 0 || ny < 0 || nz < 0 || nx >= X || ny >= Y || nz >= Z) continue;
                const int j = nx + (ny + nz * Y) * X;
                if (flags[j] == 1 && !inQueue.count(j)) {
                    queue.push_back(j);
                    inQueue.insert(j);
                }
            }
        }
        for (int i : queue) {
            result.push_back(i);
            inResult.insert(i);
        }
        result.push_back(-1);
    }
    return result;
}

TEST(ShardelCollapseSearch, SameOrderAsTheReference) {
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        const Vector3Int size(1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 9),
                              1 + static_cast<int>(rng() % 10));
        const float density = static_cast<float>(rng() % 90) / 100.0f;
        std::vector<int> flags(static_cast<size_t>(size.x * size.y * size.z));
        for (int& f : flags) f = (rng() % 100) / 100.0f < density ? 1 : 0;
        Shardel::CollapseBuilder builder(flags, Vector3(size));
        while (!builder.IsCompleted()) {
        }
        EXPECT_EQ(builder.GetResult(), ReferencePieces(flags, size)) << "round " << round;
        builder.Dispose();
        EXPECT_TRUE(builder.GetResult().empty()) << "nothing after Dispose";
        builder.Dispose();
    }
    Shardel::CollapseBuilder none(std::vector<int>(27, 0), Vector3(3, 3, 3));
    EXPECT_TRUE(none.GetResult().empty()) << "no active voxel: no piece and no -1";
}

class ShardelCollapse : public vs::test::ShardelTest {
protected:
    VoxelObject* Load(const std::string& file, const std::function<void(VoxelObject&)>& setup = nullptr) {
        VoxelObject* v = Spawn("Tower", file, [&](VoxelObject& o) {
            o.destructible = true;
            o.collapse = true;
            o.destructionType = VoxelObject::DestructionType::PassiveVoxelRemoval;
            o.delayRecalculation = false;
            if (setup) setup(o);
        });
        Step();
        EXPECT_TRUE(StepUntilMeshed(*v));
        return v;
    }
    static std::vector<engine::SceneObject*> Collapsed() {
        std::vector<engine::SceneObject*> out;
        for (engine::SceneObject* o : engine::AllLoadedObjects(true))
            if (o->name == "Tower Fragment Collapsed" && !o->IsBeingDestroyed()) out.push_back(o);
        return out;
    }
    /// Removes exactly the cells of `cut`, each with a hit of reach 0 on it.
    static void Cut(VoxelObject& v, const std::vector<Vector3Int>& cut) {
        for (const Vector3Int& c : cut) v.ComputeCollision(0.7f, v.MeshSpace().TransformPoint(Vector3(c)), Vector3::up, 0);
    }
    static int ActiveIn(const VoxelObject& v, int zFrom, int zTo) {
        int n = 0;
        for (int i = 0; i < v.data.Length(); ++i) {
            const int z = v.data.Cell(i).z;
            n += v.data[i].active && z >= zFrom && z <= zTo;
        }
        return n;
    }
};

// A column of 2 x 1 cells, 11 high: the cut at z = 5 leaves 10 voxels below and 10 above.
TEST_F(ShardelCollapse, EqualPiecesKeepTheOneWithTheLowestIndex) {
    WriteVox("tower.vox", {Box(2, 1, 11)});
    VoxelObject* v = Load("tower.vox");
    int meshes = 0;
    v->onModelRuntimeCreated.Add([&] { ++meshes; });
    Cut(*v, {{0, 0, 5}, {1, 0, 5}});
    EXPECT_TRUE(v->needsCollapsing);
    ASSERT_TRUE(Settle(*v));
    EXPECT_EQ(ActiveIn(*v, 0, 4), 10);
    EXPECT_EQ(ActiveIn(*v, 6, 10), 0);
    const auto pieces = Collapsed();
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_FALSE(v->needsCollapsing);
    EXPECT_FALSE(v->activeCollapsing);
    // The piece shows the 10 upper voxels where they were.
    auto* holder = pieces[0]->transform.GetChild(0)->Owner().GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(holder && holder->mesh);
    // Made at the world position of its lowest cell, as a falling body of its share of the mass.
    const Vector3 made = v->MeshSpace().TransformPoint(Vector3(0, 0, 6));
    EXPECT_FLOAT_EQ(pieces[0]->transform.Position().x, made.x);
    EXPECT_FLOAT_EQ(pieces[0]->transform.Position().z, made.z);
    EXPECT_LE(pieces[0]->transform.Position().y, made.y);
    auto* body = pieces[0]->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->Mass(), 10.0f / 22 * 10);
    EXPECT_EQ(holder->mesh->VertexCount(), 24) << "one box of one colour";
    EXPECT_GE(meshes, 2) << "the hits' re-meshes and the collapse's";
}

// Size alone decides: the larger part stays even when it is the upper one.
TEST_F(ShardelCollapse, LargerPartStaysWhereverItIs) {
    WriteVox("tower.vox", {Box(1, 1, 12)});
    VoxelObject* v = Load("tower.vox");
    Cut(*v, {{0, 0, 2}});
    ASSERT_TRUE(Settle(*v));
    EXPECT_EQ(ActiveIn(*v, 0, 1), 0);
    EXPECT_EQ(ActiveIn(*v, 3, 11), 9);
    EXPECT_EQ(Collapsed().size(), 1u);
}

// Until the re-mesh gives the object's collider its new shape, that shape still holds the split-off piece's cells:
// the piece does not touch it; once the new mesh is on the collider, the two touch again.
TEST_F(ShardelCollapse, PieceSkipsTheOldShapeUntilTheRemesh) {
    WriteVox("tower.vox", {Box(1, 1, 12)});
    VoxelObject* v = Load("tower.vox");
    engine::Mesh* before = v->meshFiler->mesh.get();
    Cut(*v, {{0, 0, 2}});
    ASSERT_TRUE(StepUntil([] { return !Collapsed().empty(); }, 200));
    auto* own = v->MeshSpace().Owner().GetComponent<engine::MeshCollider>();
    auto* piece = Collapsed()[0]->GetComponentInChildren<engine::MeshCollider>(true);
    ASSERT_TRUE(own && piece);
    // A small grid may re-mesh within the frame of the split; until then the two must not touch.
    EXPECT_EQ(engine::Physics::GetIgnoreCollision(*own, *piece), own->SharedMesh().get() == before);
    ASSERT_TRUE(StepUntil([&] { return own->SharedMesh() && own->SharedMesh().get() != before; }, 200));
    EXPECT_EQ(own->SharedMesh(), v->meshFiler->mesh);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*own, *piece));
    EXPECT_TRUE(v->staleContacts.empty());
}

TEST_F(ShardelCollapse, OnePieceStillRemeshes) {
    WriteVox("cube.vox", {Box(4, 4, 4)});
    VoxelObject* v = Load("cube.vox");
    Cut(*v, {{0, 0, 3}});
    int meshes = 0;
    v->onModelRuntimeCreated.Add([&] { ++meshes; });
    ASSERT_TRUE(Settle(*v));
    EXPECT_EQ(meshes, 1);
    EXPECT_TRUE(Collapsed().empty());
    EXPECT_EQ(v->GetVoxelCount(), 63);
}

TEST_F(ShardelCollapse, PhysicsLimitOfSplitOffPieces) {
    struct Case {
        int height;  // of the part above the cut
        bool body;
    };
    const Case cases[] = {{51, true}, {50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        WriteVox("tower.vox", {Box(1, 1, 60 + 1 + c.height)});
        VoxelObject* v = Load("tower.vox", [](VoxelObject& o) {
            o.physicsOnCollapse = true;
            o.collapsePhysicsLimit = 50;
        });
        Cut(*v, {{0, 0, 60}});
        ASSERT_TRUE(Settle(*v));
        EXPECT_EQ(v->activeRb, c.body);
        EXPECT_EQ(Collapsed().size(), 1u);
        for (auto* p : Collapsed()) engine::DestroyImmediate(p);
        engine::DestroyImmediate(&v->Owner());
    }
}

TEST_F(ShardelCollapse, NoPassWithoutCollapse) {
    WriteVox("tower.vox", {Box(1, 1, 5)});
    VoxelObject* v = Load("tower.vox", [](VoxelObject& o) { o.collapse = false; });
    Cut(*v, {{0, 0, 2}});
    v->needsCollapsing = true;
    Settle(*v);
    EXPECT_TRUE(v->needsCollapsing) << "asked for, never run";
    EXPECT_FALSE(v->activeCollapsing);
    EXPECT_EQ(v->GetVoxelCount(), 4);
    EXPECT_TRUE(Collapsed().empty());
}

// A removal while the search runs: the split-off piece leaves out what the removal took (instead of bringing it
// back black), and another pass follows.
TEST_F(ShardelCollapse, RemovalDuringTheSearch) {
    WriteVox("tower.vox", {Box(1, 1, 12)});
    VoxelObject* v = Load("tower.vox");
    Cut(*v, {{0, 0, 3}});
    // The search starts on the grid as it is; two voxels of the upper part go before its result is applied.
    v->needsCollapsing = false;
    v->collapseBuilder = std::make_unique<Shardel::CollapseBuilder>(v->data.GetVoxels(), Vector3(v->length));
    v->activeCollapsing = true;
    Cut(*v, {{0, 0, 10}, {0, 0, 11}});
    EXPECT_TRUE(v->needsCollapsing);
    v->collapseBuilder->GetResult();
    v->Update();
    // Pieces of the old search: 0..2 (3 voxels) and 4..11 (8, of which 6 are left): the upper part stays.
    EXPECT_EQ(ActiveIn(*v, 0, 2), 0);
    EXPECT_EQ(ActiveIn(*v, 4, 9), 6);
    EXPECT_EQ(ActiveIn(*v, 10, 11), 0);
    const auto pieces = Collapsed();
    ASSERT_EQ(pieces.size(), 1u);
    auto* holder = pieces[0]->transform.GetChild(0)->Owner().GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(holder && holder->mesh);
    for (const engine::Color& c : holder->mesh->Colors()) EXPECT_NE(c, engine::Color(0, 0, 0, 1));
    ASSERT_TRUE(Settle(*v));
    EXPECT_FALSE(v->needsCollapsing) << "the second pass ran";
    EXPECT_EQ(v->GetVoxelCount(), 6);
}

TEST_F(ShardelCollapse, ManyPieces) {
    // A comb: 500 single voxels on every other cell of a plate, joined by a row that a hit then removes.
    WriteVox("comb.vox", {Model(40, 50, 2, [](int x, int y, int z) { return (z == 1 && x % 2 == 0 && y % 2 == 0) || z == 0 ? 1 : 0; })});
    VoxelObject* v = Load("comb.vox", [](VoxelObject& o) { o.delayRecalculation = true; });
    for (int i = 0; i < v->data.Length(); ++i)
        if (v->data.Cell(i).z == 0) v->RemoveVoxel(i);
    v->needsCollapsing = true;
    ASSERT_TRUE(Settle(*v, 0));
    EXPECT_EQ(Collapsed().size(), 499u);
    EXPECT_EQ(v->GetVoxelCount(), 1);
    // The pieces show with the next mesh.
    ASSERT_TRUE(StepUntil([&] { return Collapsed().front()->ActiveSelf(); }, 5));
}

}  // namespace
