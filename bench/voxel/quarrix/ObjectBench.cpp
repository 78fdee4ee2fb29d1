// Whole removals on live voxel objects in the engine's frame loop, frames run back to back: from the request
// to every object (the hit one and its fragments) being settled, with the longest main-thread frame and the
// frame that spawns the fragments. Also twenty objects hit at once, as by one bomb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <cmath>

#include "QuarrixBenchFixtures.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "voxel/quarrix/DynamicVoxelObj.h"
#include "voxel/quarrix/Explosive.h"

namespace {

using namespace quarrix_bench;
using Clock = std::chrono::steady_clock;
using Quarrix::DynamicVoxelObj;
using Quarrix::DynSettings;
using Quarrix::IsoSettings;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct World {
    std::shared_ptr<Quarrix::MeshSettingsObj> mesh = std::make_shared<Quarrix::MeshSettingsObj>();
    std::shared_ptr<IsoSettings> iso = std::make_shared<IsoSettings>();
    std::shared_ptr<DynSettings> dyn = std::make_shared<DynSettings>();
    std::shared_ptr<Quarrix::MeshSettingsObj> fragMesh = std::make_shared<Quarrix::MeshSettingsObj>();
    std::shared_ptr<IsoSettings> fragIso = std::make_shared<IsoSettings>();
    std::shared_ptr<DynSettings> fragDyn = std::make_shared<DynSettings>();
    engine::SceneObject* parent = nullptr;

    World(DynSettings::DestructionMode mode) {
        engine::Engine::Reset();
        engine::SceneManager::LoadNow("Bench", nullptr);
        engine::Random::InitState(7);
        fragIso->isolationMode = IsoSettings::IsolationMode::None;
        fragDyn->destructionMode = DynSettings::DestructionMode::Remove;
        dyn->destructionMode = mode;
        dyn->fragmentTemplate = Template("Fragment", fragMesh, fragIso, fragDyn);
        dyn->voxelTemplate = engine::SceneManager::TemplateScene().CreateObject("Voxel");
        iso->isolationMode = IsoSettings::IsolationMode::Fragment;
        iso->isolationFragmentTemplate = dyn->fragmentTemplate;
        parent = engine::SceneObject::Create("Fragments");
    }
    ~World() { engine::Engine::Reset(); }

    engine::SceneObject* Template(const char* name, std::shared_ptr<Quarrix::MeshSettingsObj> m,
                                  std::shared_ptr<IsoSettings> i, std::shared_ptr<DynSettings> d) {
        engine::SceneObject* t = engine::SceneManager::TemplateScene().CreateObject(name);
        engine::SceneObject* child = engine::SceneManager::TemplateScene().CreateObject("Voxel Mesh");
        child->transform.SetParent(&t->transform, false);
        auto* o = t->AddComponent<DynamicVoxelObj>();
        o->setPivot = false;
        o->targetFilter = child->AddComponent<engine::MeshFilter>();
        auto* collider = child->AddComponent<engine::MeshCollider>();
        collider->SetConvex(true);
        o->targetCollider = collider;
        t->AddComponent<engine::Rigidbody>();
        o->meshSettings = std::move(m);
        o->isoSettings = std::move(i);
        o->dynamicSettings = std::move(d);
        return t;
    }

    DynamicVoxelObj* Object(Shape shape, int n, engine::Vector3 at) {
        engine::SceneObject* root = engine::SceneObject::Create("Building");
        root->transform.SetPosition(at);
        engine::SceneObject* child = engine::SceneObject::Create("Voxel Mesh", &root->transform);
        auto* o = root->AddComponent<DynamicVoxelObj>();
        o->setPivot = false;
        o->targetFilter = child->AddComponent<engine::MeshFilter>();
        o->targetCollider = child->AddComponent<engine::MeshCollider>();  // triangles: a static building
        o->meshSettings = mesh;
        o->isoSettings = iso;
        o->dynamicSettings = dyn;
        o->fragmentParent = parent;
        o->AssignVoxelData(MakeGrid(shape, n), false);
        return o;
    }

    static bool Busy(const DynamicVoxelObj& o) {
        return o.meshRegenerationActive || o.meshRegenerationRequested || o.destructionActive || o.fragmenterActive ||
               o.isolatorActive || o.isolatorRequested || o.isolationProcessorActive || o.colliderBakeRequested ||
               o.colliderBakeActive;
    }
    /// True while any voxel object in the scene has work pending.
    static bool AnyBusy() {
        for (DynamicVoxelObj* o : engine::FindObjectsOfType<DynamicVoxelObj>())
            if (o->isValidObject && Busy(*o)) return true;
        return false;
    }
    static void Settle() {
        while (AnyBusy()) engine::Engine::Frame(1.0f / 60);
    }
};

/// What one timed removal measured.
struct Outcome {
    double totalMs = 0;        ///< from the request to every object settled
    double longestFrameMs = 0; ///< the worst main-thread frame
    double spawnFrameMs = 0;   ///< the frame in which `spawned` first grew
};

/// Calls `request`, then runs frames back to back until nothing is busy.
Outcome RequestAndSettle(const std::function<void()>& request, const int& spawned) {
    Outcome out;
    const auto start = Clock::now();
    request();
    do {
        const int before = spawned;
        const auto f0 = Clock::now();
        engine::Engine::Frame(1.0f / 60);
        const double ms = Ms(Clock::now() - f0);
        out.longestFrameMs = std::max(out.longestFrameMs, ms);
        if (before == 0 && spawned > 0) out.spawnFrameMs = ms;
    } while (World::AnyBusy());
    out.totalMs = Ms(Clock::now() - start);
    return out;
}

/// Averages of the outcomes, as counters.
struct Totals {
    Outcome sum;
    double extra = 0;
    void Add(const Outcome& o, benchmark::State& state) {
        state.SetIterationTime(o.totalMs / 1e3);
        sum.totalMs += o.totalMs;
        sum.longestFrameMs += o.longestFrameMs;
        sum.spawnFrameMs += o.spawnFrameMs;
    }
    void Report(benchmark::State& state, const char* extraName) const {
        const double it = static_cast<double>(state.iterations());
        state.counters["total_ms"] = sum.totalMs / it;
        state.counters["longest_frame_ms"] = sum.longestFrameMs / it;
        state.counters["spawn_frame_ms"] = sum.spawnFrameMs / it;
        state.counters[extraName] = extra / it;
    }
};

void BM_Removal(benchmark::State& state) {
    const auto mode = static_cast<DynSettings::DestructionMode>(state.range(0));
    const float radius = static_cast<float>(state.range(1));
    Totals totals;
    for (auto _ : state) {
        World world(mode);
        DynamicVoxelObj* obj = world.Object(Shape::Building, 64, engine::Vector3::zero);
        World::Settle();
        int spawned = 0;
        obj->onFragmentSpawned.Add([&](engine::SceneObject*) { ++spawned; });
        obj->onIsolationFragmentCreated.Add([&](engine::SceneObject*) { ++spawned; });
        totals.Add(RequestAndSettle([&] { obj->AddDestruction_Sphere(engine::Vector3(32, 20, 32), radius); }, spawned),
                   state);
        totals.extra += spawned;
    }
    totals.Report(state, "objects_spawned");
}
BENCHMARK(BM_Removal)
    ->ArgsProduct({{0, 1, 2, 3}, {5, 10, 20}})
    ->ArgNames({"mode", "radius"})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// A bomb among twenty 16³ buildings set on a ring around it: one Explode, one sphere request of radius 10 cells
// per building the overlap query finds.
void BM_BombAmongTwentyObjects(benchmark::State& state) {
    Totals totals;
    for (auto _ : state) {
        World world(DynSettings::DestructionMode::SphereBasedFragments);
        std::vector<DynamicVoxelObj*> objects;
        for (int i = 0; i < 20; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 20.0f;
            objects.push_back(
                world.Object(Shape::Building, 16, engine::Vector3(20 * std::cos(a) - 8, 0, 20 * std::sin(a) - 8)));
        }
        World::Settle();
        auto* bomb = engine::SceneObject::Create("Bomb")->AddComponent<Quarrix::Explosive>();
        bomb->isItBomb = false;
        bomb->explosionRadius = 30;
        bomb->explosionForce = 10;
        bomb->GetTransform().SetPosition(engine::Vector3(0, 4, 0));
        engine::Engine::Frame(1.0f / 60);
        int spawned = 0;
        for (DynamicVoxelObj* o : objects) {
            o->onFragmentSpawned.Add([&](engine::SceneObject*) { ++spawned; });
            o->onVoxelsRemoved.Add([&](const Quarrix::NativeArray<int>&) { ++totals.extra; });
        }
        totals.Add(RequestAndSettle([&] { bomb->Explode(); }, spawned), state);
    }
    totals.Report(state, "objects_hit");
}
BENCHMARK(BM_BombAmongTwentyObjects)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

// Frames run back to back here, so "total_ms" is the work itself (main thread and workers overlapping) rather
// than a count of 16 ms frames; "longest_frame_ms" is the worst main-thread frame and "spawn_frame_ms" the frame
// in which the first fragments appear.
