// Removal: the shape job over its bounding box against a scan of the whole grid, and each fragmenter job for
// spheres of radius 5, 10 and 20 on a 64³ building, with the literal list-searching sphere fragmenter for
// comparison at radius 5 and 10.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "QuarrixBenchFixtures.h"
#include "voxel/jobs/quarrix/FragmentOutput.h"
#include "voxel/jobs/quarrix/FragmenterJobs.h"
#include "voxel/jobs/quarrix/ShapeDestructorJobs.h"

namespace {

using namespace quarrix_bench;
using engine::Vector3;
using engine::Vector3Int;
using Quarrix::NativeArray;

constexpr int kN = 64;

// Built on the first call and then shared by reference between benchmarks, so callers must leave
// it unchanged. Any job that needs writable voxels gets a copy.
VoxelData& Building64() {
    static auto grid = MakeGrid(Shape::Building, kN);
    return *grid;
}

// Lists cells by position alone: the job receives the grid size but no voxels, so empty cells
// inside the sphere are listed too. The radius is passed squared.
NativeArray<int> SphereCells(float radius) {
    NativeArray<int> out;
    Quarrix::SphereDestructorJob job{&out, Vector3(32, 20, 32), radius * radius, Vector3Int(kN, kN, kN)};
    job.Execute();
    return out;
}

void BM_SphereListing(benchmark::State& state) {
    const float r = static_cast<float>(state.range(0));
    NativeArray<int> out;
    // Room for all 262,144 cells is reserved before timing, so no sphere can make the list outgrow
    // it inside the loop.
    out.reserve(static_cast<size_t>(kN) * kN * kN);
    for (auto _ : state) {
        out.clear();
        Quarrix::SphereDestructorJob{&out, Vector3(32, 20, 32), r * r, Vector3Int(kN, kN, kN)}.Execute();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["cells"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SphereListing)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

// Every cell of the grid tested, as the shape jobs were first laid out: the cost does not depend on the radius.
void BM_SphereListingFullScan(benchmark::State& state) {
    const float r = static_cast<float>(state.range(0));
    NativeArray<int> out;
    out.reserve(static_cast<size_t>(kN) * kN * kN);
    const Quarrix::SphereDestructorJob job{&out, Vector3(32, 20, 32), r * r, Vector3Int(kN, kN, kN)};
    for (auto _ : state) {
        out.clear();
        // Turns each index back into a cell with x fastest: 4225 is x = 1, y = 2, z = 1. The test
        // is the job's own Contains, so both listings apply the same rule and differ in how many
        // cells they visit.
        for (int i = 0; i < kN * kN * kN; ++i)
            if (job.Contains(Vector3(static_cast<float>(i % kN), static_cast<float>((i / kN) % kN),
                                     static_cast<float>(i / (kN * kN)))))
                out.push_back(i);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SphereListingFullScan)->Arg(5)->Arg(20)->Unit(benchmark::kMicrosecond);

// The numbers 0, 1 and 2 in the registration below select these in order.
enum class Mode { Single, Sphere, Voxel };

void BM_Fragmenter(benchmark::State& state) {
    const Mode mode = static_cast<Mode>(state.range(0));
    const float r = static_cast<float>(state.range(1));
    VoxelData& grid = Building64();
    const NativeArray<int> listed = SphereCells(r);
    NativeArray<int> removed;
    // A private copy, since the jobs take a pointer to writable voxels and the building is shared
    // with other benchmarks. It is made once, not per iteration.
    NativeArray<Voxel> voxels(grid.voxels.begin(), grid.voxels.end());
    NativeArray<Voxel> frags;
    NativeArray<Vector3Int> lengths;
    Quarrix::RemovedVoxelList scratch;
    size_t pieces = 0;
    for (auto _ : state) {
        // The job gets a pointer to this list and may change it, so each iteration starts again
        // from the full listing. The copy is part of the measured time.
        removed.assign(listed.begin(), listed.end());
        switch (mode) {
            case Mode::Single:
                Quarrix::SingleFragmenterJob{&removed, &voxels, &frags, &lengths, grid.length, &scratch}.Execute();
                // The single and sphere jobs are counted with two entries in lengths per piece,
                // the voxel job below with one.
                pieces = lengths.size() / 2;
                break;
            case Mode::Sphere:
                Quarrix::SphereFragmenterJob{&removed, &voxels, &frags, &lengths, 12345u, 5, 10, 0.5f, grid.length,
                                             &scratch}
                    .Execute();
                pieces = lengths.size() / 2;
                break;
            case Mode::Voxel:
                Quarrix::VoxelFragmenterJob{&removed, &voxels, &lengths, 12345u, 0.5f, grid.length, &scratch}.Execute();
                pieces = lengths.size();
                break;
        }
        benchmark::DoNotOptimize(frags.data());
    }
    // Counts the filled cells among those listed, from the shared grid rather than the copy handed
    // to the jobs.
    int active = 0;
    for (int i : listed) active += grid.voxels[static_cast<size_t>(i)].IsActive();
    state.counters["removed_voxels"] = active;
    state.counters["fragments"] = static_cast<double>(pieces);
    state.SetLabel(mode == Mode::Single ? "single" : (mode == Mode::Sphere ? "sphere" : "voxel"));
}
BENCHMARK(BM_Fragmenter)
    ->ArgsProduct({{0, 1, 2}, {5, 10, 20}})
    ->Unit(benchmark::kMicrosecond);

// The sphere fragmenter as first described: a plain list with linear searches and order-keeping erases.
void BM_SphereFragmenterListSearch(benchmark::State& state) {
    const float r = static_cast<float>(state.range(0));
    VoxelData& grid = Building64();
    const NativeArray<int> listed = SphereCells(r);
    const Vector3Int s = grid.length;
    for (auto _ : state) {
        std::vector<int> list;
        // Only filled cells enter the list. It is rebuilt in every iteration because the loop
        // below empties it.
        for (int i : listed)
            if (grid.voxels[static_cast<size_t>(i)].IsActive()) list.push_back(i);
        std::vector<Voxel> out;
        uint32_t st = 12345u;
        // Advances a xorshift state with a fixed start, so each iteration makes the same choices.
        auto next = [&st] {
            st ^= st << 13;
            st ^= st >> 17;
            st ^= st << 5;
            return st;
        };
        next();
        const size_t n = list.size();
        // A round always removes at least the cell it picked, because offset (0, 0, 0) passes
        // every test. The list is therefore empty after at most n rounds.
        for (size_t rep = 0; rep < n && !list.empty(); ++rep) {
            // Multiplying and taking the upper 32 bits maps the state to 0 up to size - 1 without
            // a division: 0x80000000 with 100 entries picks entry 50.
            const int c = list[static_cast<size_t>((static_cast<uint64_t>(st) * list.size()) >> 32)];
            next();
            // The same scaling gives 5 to 9; a state of 0x80000000 gives 7.
            const int rr = 5 + static_cast<int>((static_cast<uint64_t>(st) * 5) >> 32);
            next();
            const Vector3Int cc = Quarrix::CellOf(c, s);
            for (int dz = 0; dz <= rr; ++dz)
                for (int dy = 0; dy <= rr; ++dy)
                    for (int dx = 0; dx <= rr; ++dx) {
                        const int x = cc.x + dx, y = cc.y + dy, z = cc.z + dz;
                        const int idx = VoxelData::To1D(x, y, z, s);
                        // The search runs for every cell of the box, even those the test below
                        // rejects, and this dominates the cost: rr = 5 already means 216 searches.
                        auto it = std::find(list.begin(), list.end(), idx);
                        // The bounds tests are needed besides the search, because an x or y past
                        // the edge can produce the index of a real cell in another row or layer.
                        if (dx * dx + dy * dy + dz * dz <= rr && x < s.x && y < s.y && z < s.z && it != list.end()) {
                            list.erase(it);
                            out.push_back(grid.voxels[static_cast<size_t>(idx)]);
                        } else {
                            // Rejected cells are written as empty, so each piece fills its whole
                            // box of (rr + 1)³ entries.
                            out.push_back(Voxel::emptyVoxel);
                        }
                    }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_SphereFragmenterListSearch)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
