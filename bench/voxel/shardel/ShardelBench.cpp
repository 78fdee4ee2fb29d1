// Benchmarks of the Shardel voxel engine: the three mesh builders on fixed grids, the nearest-voxel search,
// a hit of each removal type on a building, the collapse pass, and loading a large model without a list file.
//
// Counters: worker_ms and main_ms split a build into the job and the main-thread parts (copying the grid in,
// turning quads into the mesh); quads and vertices of the mesh; allocs counts heap allocations per iteration
// (after a warm-up run) of the part named in the benchmark.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/VoxWriter.h"
#include "voxel/shardel/CollapseBuilder.h"
#include "voxel/shardel/FragmentTable.h"
#include "voxel/shardel/MeshBuilder.h"
#include "voxel/shardel/MeshBuilderParallel.h"
#include "voxel/shardel/MeshBuilderSafe.h"
#include "voxel/shardel/VoxelObject.h"

// Heap allocations of this process, for the allocs counters. The replacements pair malloc with free, which the
// compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long long> gAllocations{0};
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;
using engine::Vector3;
using engine::Vector3Int;
using Shardel::VoxelData;
using Shardel::VoxelObject;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

enum Fixture { Solid, Shell, Building, Checker, Noise };
const char* const kFixtureNames[] = {"solid", "shell", "building", "checker", "noise"};

/// Colour index of cell (x, y, z) of a fixture of edge n (0: empty). z is up.
int FixtureCell(Fixture f, int n, int x, int y, int z) {
    switch (f) {
        case Solid: return 1;
        case Shell: return (x == 0 || y == 0 || z == 0 || x == n - 1 || y == n - 1 || z == n - 1) ? 1 : 0;
        case Building: {
            const bool wall = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            if (z == n - 1) return 3;
            if (z % 5 == 0) return wall ? 2 : 1;
            if (!wall) return (x % 12 == 6 && y % 12 == 6) ? 2 : 0;  // columns
            const int along = (x == 0 || x == n - 1) ? y : x;
            return (z % 5 >= 2 && z % 5 <= 3 && along % 4 >= 1 && along % 4 <= 2) ? 4 : 1;
        }
        case Checker: return (x + y + z) % 2 == 0 ? 1 : 0;
        case Noise: {
            uint32_t h = static_cast<uint32_t>(x * 73856093) ^ static_cast<uint32_t>(y * 19349663) ^
                         static_cast<uint32_t>(z * 83492791);
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            return (h & 1) ? 1 + static_cast<int>((h >> 1) % 3) : 0;
        }
    }
    return 0;
}

engine::Color PaletteColour(int c) {
    static const engine::Color colours[] = {{196, 188, 172, 255}, {120, 112, 104, 255}, {150, 60, 46, 255}, {96, 150, 190, 255}};
    return colours[(c - 1) % 4];
}

VoxelData MakeFixture(Fixture f, int n) {
    VoxelData d(Vector3Int(n, n, n));
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (int c = FixtureCell(f, n, x, y, z)) d[d.Index(x, y, z)] = Shardel::Voxel(PaletteColour(c), true);
    return d;
}

const VoxelData& CachedFixture(Fixture f, int n) {
    static std::map<std::pair<int, int>, VoxelData> cache;
    auto it = cache.find({f, n});
    if (it == cache.end()) it = cache.emplace(std::pair{static_cast<int>(f), n}, MakeFixture(f, n)).first;
    return it->second;
}

enum Builder { Normal, Fast, Safe };

// A builder's worker and main-thread time on a fixture (args: fixture, edge, builder, parallel).
void BM_MeshBuilder(benchmark::State& state) {
    const auto f = static_cast<Fixture>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    const auto kind = static_cast<Builder>(state.range(2));
    const bool parallel = state.range(3) != 0;
    const VoxelData& data = CachedFixture(f, n);
    const int cells = data.Length();
    const std::array<int, 4> hint{12 * cells, 6 * cells, 12 * cells, 12 * cells};
    double worker = 0, main = 0;
    long long allocs = 0;
    int quads = 0, vertices = 0;
    auto run = [&] {
        std::shared_ptr<engine::Mesh> mesh;
        auto t0 = Clock::now();
        Clock::time_point t1, t2;
        const long long a0 = gAllocations.load();
        long long a1 = 0;
        auto measure = [&](auto& b, auto start) {
            start();
            t1 = Clock::now();
            a1 = gAllocations.load();
            b.handle.Complete();
            t2 = Clock::now();
            mesh = b.GetVoxelObject(false);
        };
        if (kind == Normal) {
            Shardel::MeshBuilder b;
            measure(b, [&] { b.StartMeshDrawing(data, hint, Shardel::Allocator::Persistent, parallel); });
        } else if (kind == Fast) {
            Shardel::MeshBuilderParallel b;
            measure(b, [&] { b.StartMeshDrawing(data, hint, Shardel::Allocator::Persistent, parallel); });
        } else {
            Shardel::MeshBuilderSafe b;
            measure(b, [&] { b.StartMeshDrawing(data, Shardel::Allocator::Persistent); });
        }
        const auto t3 = Clock::now();
        worker = Ms(t1, t2);
        main = Ms(t0, t1) + Ms(t2, t3);
        allocs = a1 - a0;
        vertices = mesh ? mesh->VertexCount() : 0;
        quads = vertices / 4;
    };
    run();  // warm-up: pools and scratch masks
    double workerSum = 0, mainSum = 0;
    for (auto _ : state) {
        run();
        workerSum += worker;
        mainSum += main;
    }
    const double iters = static_cast<double>(state.iterations());
    state.counters["worker_ms"] = workerSum / iters;
    state.counters["main_ms"] = mainSum / iters;
    state.counters["quads"] = quads;
    state.counters["vertices"] = vertices;
    state.counters["start_allocs"] = static_cast<double>(allocs);
    state.SetLabel(std::string(kFixtureNames[f]) + " " + std::to_string(n) + "^3");
}

void MeshBuilderArgs(benchmark::internal::Benchmark* b) {
    for (int f = Solid; f <= Noise; ++f)
        for (int n : {32, 62, 128})
            for (int kind = Normal; kind <= Safe; ++kind)
                for (int parallel : {0, 1}) {
                    if (kind == Safe && parallel) continue;
                    b->Args({f, n, kind, parallel});
                }
}
BENCHMARK(BM_MeshBuilder)->Apply(MeshBuilderArgs)->ArgNames({"fixture", "n", "builder", "parallel"})
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// One nearest-voxel query on a 128^3 building: the index against a pass over every voxel.
void BM_NearestVoxel(benchmark::State& state) {
    const bool brute = state.range(0) != 0;
    const VoxelData& data = CachedFixture(Building, 128);
    Shardel::VoxelSearchIndex index;
    index.Rebuild(data);
    engine::RandomState rng = engine::Random::StateFromSeed(5);
    for (auto _ : state) {
        const Vector3 p(engine::Random::Range(rng, 0.0f, 127.0f), engine::Random::Range(rng, 0.0f, 127.0f),
                        engine::Random::Range(rng, 0.0f, 127.0f));
        int found;
        if (brute) {
            float best = 999;
            found = 0;
            for (int i = 0; i < data.Length(); ++i) {
                if (!data[i].active) continue;
                const Vector3Int c = data.Cell(i);
                const float s = Shardel::VoxelSearchIndex::SqrDistance(p, c.x, c.y, c.z);
                if (s < best) {
                    best = s;
                    found = i;
                }
            }
            found = std::sqrt(best) <= 10 && best != 999 ? found : -1;
        } else {
            found = index.Nearest(data, p, 10);
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetLabel(brute ? "pass over every voxel" : "brick index");
}
BENCHMARK(BM_NearestVoxel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A scene with a package folder of its own, for the voxel object benchmarks.
struct Scene {
    std::filesystem::path folder;
    Scene() {
        engine::Log::SetEchoToStderr(false);
        folder = std::filesystem::temp_directory_path() / ("vs-shardel-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        engine::Paths::SetAssets(folder.string());
    }
    ~Scene() {
        engine::Engine::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Write(const std::string& name, Fixture f, int n) {
        engine::VoxFile file;
        engine::VoxModel m;
        m.sizeX = m.sizeY = m.sizeZ = n;
        for (int z = 0; z < n; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    if (int c = FixtureCell(f, n, x, y, z))
                        m.voxels.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z),
                                            static_cast<uint8_t>(c)});
        file.models.push_back(std::move(m));
        if (!engine::WriteVoxFile((folder / name).string(), file)) std::abort();
    }
    static void Reset() {
        engine::Engine::Reset();
        engine::SceneManager::LoadNow("Bench", nullptr);
        engine::Random::InitState(1);
    }
};

/// Loads `file` as a destructible object of `type` and runs frames until its first mesh is there.
VoxelObject* LoadObject(const std::string& file, VoxelObject::DestructionType type, bool collapse = false) {
    engine::SceneObject* o = engine::SceneObject::Create("Building");
    auto* v = o->AddComponent<VoxelObject>();
    v->path = file;
    v->destructible = true;
    v->destructionType = type;
    v->collapse = collapse;
    v->generationType = VoxelObject::GenerationType::Fast;
    v->scheduleParallel = true;
    for (int i = 0; i < 20 && !(v->meshFiler && v->meshFiler->mesh); ++i) engine::Engine::Frame(0.02f);
    return v;
}

/// Frames run after the new mesh shows, in which the collider takes its new shape.
constexpr int kAfterFrames = 2;
/// Most frames run waiting for the new mesh (frames run back to back, much shorter than a game frame).
constexpr int kFrameLimit = 5000;

// A hit of strength 0.7 of each removal type on a 64^3 building: main-thread time of the hit's frame and the
// frames until the new mesh shows, and the number of those frames; settled_ms adds the two frames after it (the
// collider takes the new mesh there) and longest_frame_ms is the worst of all those frames.
void BM_RemovalHit(benchmark::State& state) {
    const auto type = static_cast<VoxelObject::DestructionType>(state.range(0));
    Scene scene;
    scene.Write("building64.vox", Building, 64);
    double hitMs = 0, meshMs = 0, settledMs = 0, longestMs = 0, frames = 0;
    long long allocs = 0;
    int hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene::Reset();
        VoxelObject* v = LoadObject("building64.vox", type);
        engine::Engine::Frames(3, 0.02f);
        const Vector3 hit = v->MeshSpace().TransformPoint(Vector3(32, -0.4f, 22));
        engine::Mesh* before = v->meshFiler->mesh.get();
        state.ResumeTiming();
        const long long a0 = gAllocations.load();
        const auto t0 = Clock::now();
        v->ComputeCollision(0.7f, hit, Vector3(0, 0, -1), -1);
        const auto t1 = Clock::now();
        allocs += gAllocations.load() - a0;
        int f = 0;
        double longest = 0;
        auto frame = [&] {
            const auto f0 = Clock::now();
            engine::Engine::Frame(0.02f);
            longest = std::max(longest, Ms(f0, Clock::now()));
        };
        while (v->meshFiler->mesh.get() == before && f < kFrameLimit) {
            frame();
            ++f;
        }
        const auto t2 = Clock::now();
        for (int k = 0; k < kAfterFrames; ++k) frame();
        const auto t3 = Clock::now();
        hitMs += Ms(t0, t1);
        meshMs += Ms(t1, t2);
        settledMs += Ms(t1, t3);
        longestMs += longest;
        frames += f;
        ++hits;
    }
    state.counters["hit_ms"] = hitMs / hits;
    state.counters["frames_ms"] = meshMs / hits;
    state.counters["settled_ms"] = settledMs / hits;
    state.counters["longest_frame_ms"] = longestMs / hits;
    state.counters["frames_to_mesh"] = frames / hits;
    state.counters["hit_allocs"] = static_cast<double>(allocs) / hits;
    static const char* const names[] = {"passive", "active", "fragmenting", "pre-computed"};
    state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_RemovalHit)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);

// The collapse pass on a 64 x 64 x 2 grid cut into 1, 10 or 1000 pieces: the piece search on a worker and
// applying it (splitting off pieces, starting the re-mesh) on the main thread.
void BM_Collapse(benchmark::State& state) {
    const int pieces = static_cast<int>(state.range(0));
    Scene scene;
    // One slab; 10 rows of cells along x, two cells apart; or 1000 single cells, two apart.
    const int n = 64;
    engine::VoxFile file;
    engine::VoxModel m;
    m.sizeX = n;
    m.sizeY = n;
    m.sizeZ = 2;
    auto add = [&](int x, int y, int z) {
        m.voxels.push_back({static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(z), 1});
    };
    if (pieces == 1) {
        for (int z = 0; z < 2; ++z)
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x) add(x, y, z);
    } else if (pieces <= 32) {
        for (int r = 0; r < pieces; ++r)
            for (int x = 0; x < n; ++x) add(x, 2 * r, 0);
    } else {
        for (int k = 0; k < pieces; ++k) add(2 * (k % 32), 2 * (k / 32 % 32), k / 1024);
    }
    file.models.push_back(m);
    if (!engine::WriteVoxFile((scene.folder / "pieces.vox").string(), file)) std::abort();
    double searchMs = 0, applyMs = 0;
    int runs = 0;
    size_t found = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene::Reset();
        VoxelObject* v = LoadObject("pieces.vox", VoxelObject::DestructionType::PassiveVoxelRemoval, true);
        v->delayRecalculation = false;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        v->needsCollapsing = true;
        v->Update();  // starts the search
        v->collapseBuilder->handle.Complete();
        const auto t1 = Clock::now();
        v->Update();  // applies it
        const auto t2 = Clock::now();
        searchMs += Ms(t0, t1);
        applyMs += Ms(t1, t2);
        found = engine::AllLoadedObjects(true).size();
        ++runs;
    }
    state.counters["search_ms"] = searchMs / runs;
    state.counters["apply_ms"] = applyMs / runs;
    state.counters["objects"] = static_cast<double>(found);
}
BENCHMARK(BM_Collapse)->Arg(1)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 64^3 building cut through at mid height: the collapse pass splits off the smaller part. search_ms: the piece
// search (on a worker); apply_ms: splitting the part off and starting the re-mesh (main thread); remesh_ms: the
// frames until the new mesh shows (main thread, with physics); settled_ms adds the two frames after it and
// longest_frame_ms is the worst of those frames.
void BM_CollapseBuilding(benchmark::State& state) {
    Scene scene;
    scene.Write("building64.vox", Building, 64);
    double searchMs = 0, applyMs = 0, remeshMs = 0, settledMs = 0, longestMs = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene::Reset();
        VoxelObject* v = LoadObject("building64.vox", VoxelObject::DestructionType::PassiveVoxelRemoval, true);
        v->delayRecalculation = false;
        for (int i = 0; i < v->data.Length(); ++i)
            if (v->data.Cell(i).z == 33) v->RemoveVoxel(i);
        engine::Mesh* before = v->meshFiler->mesh.get();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        v->needsCollapsing = true;
        v->Update();
        v->collapseBuilder->handle.Complete();
        const auto t1 = Clock::now();
        v->Update();
        const auto t2 = Clock::now();
        double longest = 0;
        auto frame = [&] {
            const auto f0 = Clock::now();
            engine::Engine::Frame(0.02f);
            longest = std::max(longest, Ms(f0, Clock::now()));
        };
        for (int f = 0; f < kFrameLimit && v->meshFiler->mesh.get() == before; ++f) frame();
        const auto t3 = Clock::now();
        for (int k = 0; k < kAfterFrames; ++k) frame();
        const auto t4 = Clock::now();
        searchMs += Ms(t0, t1);
        applyMs += Ms(t1, t2);
        remeshMs += Ms(t2, t3);
        settledMs += Ms(t2, t4);
        longestMs += longest;
        ++runs;
    }
    state.counters["search_ms"] = searchMs / runs;
    state.counters["apply_ms"] = applyMs / runs;
    state.counters["remesh_ms"] = remeshMs / runs;
    state.counters["settled_ms"] = settledMs / runs;
    state.counters["longest_frame_ms"] = longestMs / runs;
}
BENCHMARK(BM_CollapseBuilding)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading a 128^3 building with pre-computed fragments and no list file: the fragment table is computed and every
// fragment object built at load.
void BM_LoadWithoutListFile(benchmark::State& state) {
    Scene scene;
    scene.Write("building128.vox", Building, 128);
    double tableMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Scene::Reset();
        const VoxelData& grid = CachedFixture(Building, 128);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        auto table = Shardel::FragmentTable::Compute(grid, 2, 5);
        tableMs += Ms(t0, Clock::now());
        benchmark::DoNotOptimize(table);
        VoxelObject* v = LoadObject("building128.vox", VoxelObject::DestructionType::PreCalculatedFragments);
        state.counters["fragments"] = static_cast<double>(v->fragmentsT.size());
    }
    state.counters["table_ms"] = tableMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadWithoutListFile)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
