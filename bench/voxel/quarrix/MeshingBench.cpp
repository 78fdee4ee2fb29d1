// Greedy meshing per mesher, shape and size: the main thread's share (copying the grid, scheduling, applying the
// mesh) and the workers' share (face merging and mesh data, waited for), and allocations per rebuild once warm.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "AllocationCounter.h"
#include "QuarrixBenchFixtures.h"
#include "voxel/jobs/quarrix/GreedyMesher.h"
#include "voxel/jobs/quarrix/TripleGreedyMesher.h"

namespace {

using namespace quarrix_bench;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

template <class Mesher>
void BM_Mesh(benchmark::State& state) {
    const Shape shape = static_cast<Shape>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    auto grid = MakeGrid(shape, n);
    Mesher mesher(1.0f, *grid);
    // Warm-up: the lists grow to their size once.
    mesher.Prepare(*grid);
    mesher.StartBuildMesh();
    auto warm = mesher.CompleteMeshBuilding();
    double mainSeconds = 0, workerSeconds = 0;
    int64_t allocs = 0, nativeAllocs = 0;
    for (auto _ : state) {
        const int64_t a0 = Allocations(), n0 = Quarrix::NativeMemory::TotalAllocations();
        auto t0 = Clock::now();
        mesher.Prepare(*grid);
        auto t1 = Clock::now();
        while (!mesher.IsGreedyJobFinished()) std::this_thread::yield();
        auto t2 = Clock::now();
        mesher.StartBuildMesh();
        auto t3 = Clock::now();
        while (!mesher.IsMeshJobFinished()) std::this_thread::yield();
        auto t4 = Clock::now();
        auto mesh = mesher.CompleteMeshBuilding();
        auto t5 = Clock::now();
        mainSeconds += Seconds(t1 - t0) + Seconds(t3 - t2) + Seconds(t5 - t4);
        workerSeconds += Seconds(t2 - t1) + Seconds(t4 - t3);
        benchmark::DoNotOptimize(mesh);
        allocs += Allocations() - a0;
        nativeAllocs += Quarrix::NativeMemory::TotalAllocations() - n0;
        state.SetIterationTime(Seconds(t5 - t0));
    }
    const double it = static_cast<double>(state.iterations());
    state.counters["main_ms"] = mainSeconds * 1e3 / it;
    state.counters["worker_ms"] = workerSeconds * 1e3 / it;
    state.counters["allocs"] = static_cast<double>(allocs) / it;
    state.counters["native_allocs"] = static_cast<double>(nativeAllocs) / it;
    state.counters["quads"] = warm->VertexCount() / 4;
    state.SetLabel(std::string(Name(shape)) + " " + std::to_string(n));
}

void Shapes(benchmark::internal::Benchmark* b) {
    for (Shape s : {Shape::Solid, Shape::Shell, Shape::Comb, Shape::Porous, Shape::Building})
        for (int n : {32, 64, 128}) b->Args({static_cast<int64_t>(s), n});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Mesh<Quarrix::GreedyMesher>)->Name("Mesh/Simple")->Apply(Shapes);
BENCHMARK(BM_Mesh<Quarrix::TripleGreedyMesher>)->Name("Mesh/Parallel3")->Apply(Shapes);

}  // namespace

// "allocs" counts every allocation of the process during one rebuild: the job system's state of each scheduled
// job (one per job) and the new mesh with its arrays (a rebuild always makes a new mesh, which a collider bake may
// still read). "native_allocs" counts the meshers' own buffers: 0 once warm.
