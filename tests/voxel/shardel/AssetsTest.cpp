// The package's Shardel models: each loads and meshes, and the models with fragment list files get their whole
// grid split into fragments from the file.
#include <gtest/gtest.h>

#include <set>

#include "tests/voxel/shardel/ShardelFixture.h"
#include "voxel/shardel/FragmentList.h"
#include "voxel/shardel/FragmentTable.h"
#include "voxel/shardel/VoxelFragment.h"

namespace {

using Shardel::VoxelObject;

class ShardelAssets : public vs::test::ShardelTest {
protected:
    void SetUp() override {
        ShardelTest::SetUp();
        // Set after the base SetUp, so that this path is the one in force when the tests load
        // their models.
        engine::Paths::SetAssets(previousAssets);  // the source tree's assets/
    }
};

TEST_F(ShardelAssets, ModelsLoad) {
    struct Case {
        const char* file;
        const char* tag;
        bool listFile;
    };
    const Case cases[] = {
        {"building.vox", "small building", true},  {"destroy-ground.vox", "ground", true},
        {"block.vox", "block", false},             {"car-block.vox", "car_block", false},
        {"multi-color-block.vox", "multi_color_block", false}, {"boat.vox", "voxelVehicle", false},
        {"balloon.vox", "airbaloon_voxel_obj", false}, {"giant-arm.vox", "BigMob", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The capture opens before Spawn to catch messages from loading, and is new for each model
        // so that one model's messages cannot fail the next.
        engine::Log::Capture log;
        VoxelObject* v = Spawn("Model", c.file, [&](VoxelObject& o) { o.destructible = c.listFile; });
        // The tag is in place before the first Step, so whatever runs in that frame sees it.
        v->Owner().tag = c.tag;
        Step();
        EXPECT_FALSE(log.ContainsPart("not found"));
        ASSERT_GT(v->GetVoxelCount(), 0);
        if (std::string(c.tag) == "car_block") {
            v->StartCoroutine(v->ChangeColorInASchedule());
        }
        EXPECT_TRUE(StepUntilMeshed(*v));
        if (c.listFile) {
            EXPECT_FALSE(log.ContainsPart("No Fragment File found"));
            EXPECT_FALSE(log.ContainsPart("left out"));
            // The fragments split the grid: every active voxel in exactly one of them.
            std::set<int> seen;
            // Counts every listed index, while the set keeps distinct ones. Both totals are
            // needed: if one voxel were listed twice and another left out, listed would still
            // equal the voxel count, but the set would be one short.
            int listed = 0;
            for (auto& slot : v->fragmentsT) {
                ASSERT_TRUE(slot);
                for (int i : slot->Owner().GetComponent<Shardel::VoxelFragment>()->fragment) {
                    seen.insert(i);
                    ++listed;
                    EXPECT_TRUE(v->data[i].active);
                }
            }
            EXPECT_EQ(listed, v->GetVoxelCount());
            EXPECT_EQ(static_cast<int>(seen.size()), listed);
        }
        engine::DestroyImmediate(&v->Owner());
    }
}

// Commas separate the indices of a fragment and semicolons the fragments. Having {7} before {3, 4}
// shows that the order of the fragments is kept and not sorted.
TEST(ShardelFragmentTable, TextReadsBack) {
    const std::vector<std::vector<int>> table = {{0, 1, 2}, {7}, {3, 4}};
    const std::string text = Shardel::FragmentTable::ToText(table);
    EXPECT_EQ(text, "0,1,2;7;3,4");
    const auto parts = Shardel::FragmentList::Parse(text, 8, "table");
    // Must hold before the loop, which indexes parts by the table's size.
    ASSERT_EQ(parts.size(), table.size());
    for (size_t k = 0; k < table.size(); ++k) EXPECT_EQ(parts[k], table[k]);
}

}  // namespace
