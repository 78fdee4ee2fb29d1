#pragma once
// Fixture for voxel object tests: a fresh engine, a scratch package folder for models written with the VOX
// writer, seeded randomness, and helpers to load a voxel object and run frames until its mesh is there.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/io/VoxWriter.h"
#include "tests/support/EngineTest.h"
#include "voxel/shardel/ShardelHooks.h"
#include "voxel/shardel/VoxelObject.h"

namespace vs::test {

/// A model of `size` whose cell (x, y, z) is filled with colour index colorOf(x, y, z) (0 leaves it empty).
inline engine::VoxModel Model(int sx, int sy, int sz, const std::function<int(int, int, int)>& colorOf) {
    return engine::MakeVoxModel(sx, sy, sz, colorOf);
}

/// A solid box of colour index 1.
inline engine::VoxModel Box(int sx, int sy, int sz) {
    return Model(sx, sy, sz, [](int, int, int) { return 1; });
}

class ShardelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousAssets = engine::Paths::Assets();
        folder = std::filesystem::temp_directory_path() /
                 ("vs-shardel-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(folder);
        engine::Paths::SetAssets(folder.string());
        engine::Random::InitState(12345);
        Shardel::ShardelHooks::Get() = {};
    }
    void TearDown() override {
        Shardel::ShardelHooks::Get() = {};
        EngineTest::TearDown();
        engine::Paths::SetAssets(previousAssets);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    /// Writes a VOX file of `models` into the package; palette entry k - 1 is colour index k.
    void WriteVox(const std::string& name, std::vector<engine::VoxModel> models,
                  std::vector<std::pair<int, engine::VoxColor>> colours = {}) {
        engine::VoxFile file;
        file.models = std::move(models);
        for (auto& [index, colour] : colours) file.palette[static_cast<size_t>(index - 1)] = colour;
        ASSERT_TRUE(engine::WriteVoxFile((folder / name).string(), file));
    }
    /// Writes a text file into the package.
    void WriteText(const std::string& name, const std::string& text) {
        ASSERT_TRUE(engine::WriteFileAtomic((folder / name).string(), std::string_view(text)));
    }

    /// A voxel object on a new object named `name`, set up by `setup` before it starts.
    Shardel::VoxelObject* Spawn(const std::string& name, const std::string& path,
                                const std::function<void(Shardel::VoxelObject&)>& setup = nullptr,
                                engine::Transform* parent = nullptr) {
        engine::SceneObject* object = engine::SceneObject::Create(name, parent);
        auto* voxels = object->AddComponent<Shardel::VoxelObject>();
        voxels->path = path;
        voxels->loadingTime = 0;
        if (setup) setup(*voxels);
        return voxels;
    }
    /// Runs frames until `done` holds (at most `limit` frames); false when it never did. Frames run faster than
    /// workers wake, so each frame also gives the jobs a millisecond of real time.
    static bool StepUntil(const std::function<bool()>& done, int limit = 50) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Runs frames until no collapse pass is asked for or running on `v`, then `extra` frames more.
    static bool Settle(Shardel::VoxelObject& v, int extra = 2) {
        const bool settled = StepUntil([&] { return !v.needsCollapsing && !v.activeCollapsing; }, 200);
        Step(extra);
        return settled;
    }
    /// Runs frames until the object shows a mesh.
    static bool StepUntilMeshed(Shardel::VoxelObject& v, int limit = 50) {
        return StepUntil([&] { return v.meshFiler && v.meshFiler->mesh != nullptr; }, limit);
    }

    std::filesystem::path folder;
    std::string previousAssets;
    static inline int serial = 0;
};

}  // namespace vs::test
