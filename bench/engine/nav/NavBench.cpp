// Navigation costs on a 200 x 200 m map with 100 buildings: the whole-surface build (tiles in parallel), a local
// rebuild of one box on a worker from scheduling to swap-in, and one frame of 100 agents (walking, and chasing a
// moving target with a new destination every frame).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/jobs/JobSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavWorld.h"

namespace {

using namespace engine;

constexpr float kMapSize = 200.0f;

NavMeshBuildSource BoxFromTo(Vector3 min, Vector3 max) {
    return NavMeshBuildSource::Box(max - min, Matrix4x4::Translate((min + max) * 0.5f));
}

/// Ground plus a 10 x 10 grid of buildings of varied footprint and height, the same every run.
std::vector<NavMeshBuildSource> City() {
    std::vector<NavMeshBuildSource> s;
    s.push_back(BoxFromTo({0, -1, 0}, {kMapSize, 0, kMapSize}));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> jitter(-3.0f, 3.0f), side(5.0f, 11.0f), height(3.0f, 16.0f);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const Vector3 c{10.0f + 20.0f * static_cast<float>(i) + jitter(rng), 0,
                            10.0f + 20.0f * static_cast<float>(j) + jitter(rng)};
            const float w = side(rng), d = side(rng), h = height(rng);
            s.push_back(BoxFromTo({c.x - w / 2, 0, c.z - d / 2}, {c.x + w / 2, h, c.z + d / 2}));
        }
    return s;
}

void BM_WholeSurfaceBuild(benchmark::State& state) {
    const auto sources = City();
    NavMeshBuildSettings settings;
    int polys = 0, tiles = 0;
    for (auto _ : state) {
        auto data = NavMeshBuilder::BuildNavMeshData(settings, sources);
        polys = data->PolygonCount();
        tiles = data->TileCount();
        benchmark::DoNotOptimize(data);
    }
    state.counters["tiles"] = tiles;
    state.counters["polygons"] = polys;
    state.counters["workers"] = JobSystem::WorkerCount();
}
BENCHMARK(BM_WholeSurfaceBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A loaded scene with the city built into its world.
struct CityScene {
    NavWorld* world;
    std::vector<NavMeshBuildSource> sources = City();
    std::shared_ptr<NavMeshData> surface;
    CityScene() {
        Engine::Reset();
        SceneManager::LoadNow("Bench", nullptr);
        world = &SceneManager::ActiveScene().GetOrAddSystem<NavWorld>();
        surface = NavMeshBuilder::BuildNavMeshData(world->Settings(), sources);
        world->AddData(surface);
    }
    ~CityScene() { Engine::Reset(); }
};

// The local box of a builder tracking the player (80 x 20 x 80 m), and a small one around a single building.
void BM_LocalRebuildOnWorker(benchmark::State& state) {
    CityScene city;
    auto local = std::make_shared<NavMeshData>(city.world->Settings());
    city.world->AddData(local);
    const float size = static_cast<float>(state.range(0));
    const Bounds box(Vector3{100, 0, 100}, Vector3{size, 20, size});
    for (auto _ : state) {
        NavMeshBuildOperation op = city.world->UpdateDataAsync(local, city.sources, box);
        op.WaitUntilBuilt();
        op.Complete();
        benchmark::DoNotOptimize(op);
    }
    state.counters["tiles"] = NavMeshBuilder::TilesTouching(city.world->Settings(), box).Count();
}
BENCHMARK(BM_LocalRebuildOnWorker)->Arg(80)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

/// 100 agents on the city's streets.
std::vector<NavMeshAgent*> SpawnAgents(std::mt19937& rng) {
    std::vector<NavMeshAgent*> agents;
    std::uniform_int_distribution<int> cell(0, 9);
    for (int i = 0; i < 100; ++i) {
        SceneObject* o = SceneObject::Create("agent");
        // Street crossings lie between the building grid cells.
        o->transform.SetPosition({20.0f * static_cast<float>(cell(rng)) + 0.5f, 0, 20.0f * static_cast<float>(cell(rng)) + 0.5f});
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    return agents;
}

Vector3 RandomStreetPoint(std::mt19937& rng) {
    std::uniform_int_distribution<int> cell(0, 9);
    return {20.0f * static_cast<float>(cell(rng)) + 0.5f, 0, 20.0f * static_cast<float>(cell(rng)) + 0.5f};
}

// One frame of 100 agents walking to far destinations; arrived agents get a new one within the frame.
void BM_AgentsWalkFrame(benchmark::State& state) {
    CityScene city;
    std::mt19937 rng(11);
    auto agents = SpawnAgents(rng);
    for (NavMeshAgent* a : agents) a->SetDestination(RandomStreetPoint(rng));
    Engine::Frame(0.02f);
    for (auto _ : state) {
        for (NavMeshAgent* a : agents)
            if (!a->HasPath()) a->SetDestination(RandomStreetPoint(rng));
        Engine::Frame(0.02f);
    }
    state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_AgentsWalkFrame)->Unit(benchmark::kMicrosecond);

// One frame of 100 agents chasing a target that runs around the map: every agent sets its destination each frame.
void BM_AgentsChaseFrame(benchmark::State& state) {
    CityScene city;
    std::mt19937 rng(13);
    auto agents = SpawnAgents(rng);
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        const Vector3 target{100.0f + 80.0f * std::cos(t * 0.1f), 0, 100.0f + 80.0f * std::sin(t * 0.1f)};
        for (NavMeshAgent* a : agents) a->SetDestination(target);
        Engine::Frame(0.02f);
    }
    state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_AgentsChaseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
