// Labelling and extraction per shape and size, and the labelling that rewrites earlier cells at every merge for
// comparison at 32³.
#include <benchmark/benchmark.h>

#include "QuarrixBenchFixtures.h"
#include "voxel/jobs/quarrix/CCL_Job.h"
#include "voxel/jobs/quarrix/IsolationProcessorJob.h"

namespace {

using namespace quarrix_bench;
using Quarrix::IsolationOrigin;
using Quarrix::LabelBuffer;
using Quarrix::NativeArray;

// Registers 15 runs, five shapes at three edge lengths. The shape goes first and the size second,
// the order in which both benchmarks read their ranges.
void Shapes(benchmark::internal::Benchmark* b) {
    for (Shape s : {Shape::Solid, Shape::Shell, Shape::Comb, Shape::Porous, Shape::Building})
        for (int n : {32, 64, 128}) b->Args({static_cast<int64_t>(s), n});
    b->Unit(benchmark::kMillisecond);
}

// The job is built once and holds pointers to the grid and the three buffers, so these must
// outlive it. Every iteration labels the same grid into the same buffers, so growth in the first
// run is spread over all iterations. The counter is read after the loop and describes the last
// run.
void BM_Labelling(benchmark::State& state) {
    const Shape shape = static_cast<Shape>(state.range(0));
    auto grid = MakeGrid(shape, static_cast<int>(state.range(1)));
    LabelBuffer labels;
    NativeArray<uint32_t> parent;
    NativeArray<uint8_t> anchored;
    Quarrix::CCL_Job job{grid->length, &grid->voxels, &labels, IsolationOrigin::YNeg, &parent, &anchored};
    for (auto _ : state) {
        job.Execute();
        benchmark::DoNotOptimize(labels.data());
    }
    state.counters["provisional_labels"] = static_cast<double>(parent.size());
    state.SetLabel(std::string(Name(shape)) + " " + std::to_string(state.range(1)));
}
BENCHMARK(BM_Labelling)->Apply(Shapes);

// Clears the layers y = 1 and y = 2 and keeps y = 0, so no filled path leads from y = 3 or above
// down to the bottom layer. Labelling then runs once, untimed, and the loop measures only the
// extraction that reads its labels.
void BM_Extraction(benchmark::State& state) {
    const Shape shape = static_cast<Shape>(state.range(0));
    auto grid = MakeGrid(shape, static_cast<int>(state.range(1)));
    // Cut every voxel of the bottom two layers so that everything above is loose.
    for (int z = 0; z < grid->length.z; ++z)
        for (int x = 0; x < grid->length.x; ++x)
            for (int y = 1; y < 3 && y < grid->length.y; ++y)
                grid->voxels[static_cast<size_t>(VoxelData::To1D(x, y, z, grid->length))] = Voxel::emptyVoxel;
    LabelBuffer labels;
    NativeArray<uint32_t> parent;
    NativeArray<uint8_t> anchored;
    Quarrix::CCL_Job{grid->length, &grid->voxels, &labels, IsolationOrigin::YNeg, &parent, &anchored}.Execute();
    NativeArray<Voxel> frags;
    NativeArray<engine::Vector3Int> lengths;
    NativeArray<int> checked, scratch;
    Quarrix::IsolationProcessorJob job{&labels, &grid->voxels, &frags, &lengths, &checked, grid->length, &scratch};
    for (auto _ : state) {
        job.Execute();
        benchmark::DoNotOptimize(frags.data());
    }
    state.counters["parts"] = static_cast<double>(checked.size());
    state.SetLabel(std::string(Name(shape)) + " " + std::to_string(state.range(1)));
}
BENCHMARK(BM_Extraction)->Apply(Shapes);

// Labelling that rewrites every earlier cell at each merge.
void BM_LabellingRewriteEarlierCells(benchmark::State& state) {
    // Scans cells with x fastest, then y, then z, so the three neighbours looked at have already
    // been labelled in this pass. Label 0 means empty and new labels start at 2. Values left by
    // the previous iteration do no harm, because each cell is reset before use and the rewrite
    // stops below i.
    const Shape shape = static_cast<Shape>(state.range(0));
    auto grid = MakeGrid(shape, 32);
    const engine::Vector3Int s = grid->length;
    std::vector<uint32_t> L(grid->voxels.size());
    for (auto _ : state) {
        uint32_t next = 2;
        const int n = s.x * s.y * s.z;
        for (int i = 0; i < n; ++i) {
            L[static_cast<size_t>(i)] = 0;
            if (!grid->voxels[static_cast<size_t>(i)].IsActive()) continue;
            const int x = i % s.x, y = (i / s.x) % s.y, z = i / (s.x * s.y);
            const uint32_t a = y > 0 ? L[static_cast<size_t>(i - s.x)] : 0, b = x > 0 ? L[static_cast<size_t>(i - 1)] : 0,
                           c = z > 0 ? L[static_cast<size_t>(i - s.x * s.y)] : 0;
            // With no labelled neighbour the cell starts a new label, which a later merge may
            // replace.
            if (!(a | b | c)) {
                L[static_cast<size_t>(i)] = next++;
                continue;
            }
            uint32_t m = UINT32_MAX;
            for (uint32_t v : {a, b, c})
                if (v) m = std::min(m, v);
            L[static_cast<size_t>(i)] = m;
            // Joins the neighbours under the smallest label: with 5, 3 and 0, every earlier 5
            // becomes 3. Each differing neighbour costs a scan of all i earlier cells, up to
            // 32,767 of them at this size. When two neighbours share the same larger label, the
            // second scan finds nothing but is still paid for.
            for (uint32_t v : {a, b, c})
                if (v && v != m)
                    for (int k = 0; k < i; ++k)
                        if (L[static_cast<size_t>(k)] == v) L[static_cast<size_t>(k)] = m;
        }
        benchmark::DoNotOptimize(L.data());
    }
    state.SetLabel(std::string(Name(shape)) + " 32");
}
// Takes only a shape, as the size is fixed at 32. Solid and Shell would never reach the rewrite,
// since a single label spreads through them without a merge.
BENCHMARK(BM_LabellingRewriteEarlierCells)
    ->Arg(static_cast<int64_t>(Shape::Comb))
    ->Arg(static_cast<int64_t>(Shape::Porous))
    ->Arg(static_cast<int64_t>(Shape::Building))
    ->Unit(benchmark::kMillisecond);

}  // namespace
