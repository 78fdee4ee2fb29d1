#pragma once
// Fixture for tests of Quarrix voxel objects: a fresh engine, shared settings assets, and helpers that build a
// voxel object with its mesh child and run frames until a condition holds.

#include <chrono>
#include <functional>
#include <thread>
#include <memory>

#include "QuarrixTestGrids.h"
#include "engine/core/Objects.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/EngineTest.h"
#include "voxel/quarrix/DynamicVoxelObj.h"

namespace vs::test {

class QuarrixObjectTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        meshSettings = std::make_shared<Quarrix::MeshSettingsObj>();
        meshSettings->emptyAction = Quarrix::MeshSettingsObj::EmptyAction::None;
        isoSettings = std::make_shared<Quarrix::IsoSettings>();
        isoSettings->isolationMode = Quarrix::IsoSettings::IsolationMode::None;
        dynSettings = std::make_shared<Quarrix::DynSettings>();
        dynSettings->destructionMode = Quarrix::DynSettings::DestructionMode::Remove;
    }

    /// A voxel object on a new root with a "Voxel Mesh" child holding the mesh, not yet given a grid.
    Quarrix::DynamicVoxelObj* MakeObject(const char* name = "Voxel Object") {
        engine::SceneObject* root = engine::SceneObject::Create(name);
        engine::SceneObject* child = engine::SceneObject::Create("Voxel Mesh", &root->transform);
        auto* obj = root->AddComponent<Quarrix::DynamicVoxelObj>();
        obj->targetFilter = child->AddComponent<engine::MeshFilter>();
        obj->meshSettings = meshSettings;
        obj->isoSettings = isoSettings;
        obj->dynamicSettings = dynSettings;
        return obj;
    }

    /// A voxel object given `grid`, run until its first mesh is shown.
    Quarrix::DynamicVoxelObj* MakeLive(std::unique_ptr<VoxelData> grid, const char* name = "Voxel Object") {
        Quarrix::DynamicVoxelObj* obj = MakeObject(name);
        obj->AssignVoxelData(std::move(grid), false);
        RunUntil([&] { return Settled(*obj); });
        return obj;
    }

    /// No build, removal, labelling, extraction or fragmenting pending or running.
    static bool Settled(const Quarrix::DynamicVoxelObj& o) {
        return !o.meshRegenerationActive && !o.meshRegenerationRequested && !o.destructionActive &&
               !o.fragmenterActive && !o.isolatorActive && !o.isolatorRequested && !o.isolationProcessorActive &&
               !o.objectDestructionRequested;
    }

    /// Runs frames until `done` holds; false if it still does not after a minute of real time (jobs run on
    /// worker threads, so frames alone do not finish them).
    static bool RunUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    /// The object's mesh as its filter shows it.
    static std::shared_ptr<engine::Mesh> Shown(const Quarrix::DynamicVoxelObj& o) {
        return o.targetFilter ? o.targetFilter->mesh : nullptr;
    }

    std::shared_ptr<Quarrix::MeshSettingsObj> meshSettings;
    std::shared_ptr<Quarrix::IsoSettings> isoSettings;
    std::shared_ptr<Quarrix::DynSettings> dynSettings;
};

}  // namespace vs::test
