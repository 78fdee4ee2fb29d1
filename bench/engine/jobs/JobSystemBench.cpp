// Job system costs: scheduling overhead, and an index-range job over 1M items of light work at several batch
// sizes against a plain loop on one thread.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/jobs/JobSystem.h"

namespace {

using engine::JobHandle;
using engine::JobSystem;

constexpr int kItems = 1 << 20;

/// Input and output of the light per-item work, filled once.
struct Buffers {
    std::vector<float> in;
    std::vector<float> out;
    Buffers() : in(kItems), out(kItems) {
        for (int i = 0; i < kItems; ++i) in[static_cast<size_t>(i)] = static_cast<float>(i % 1000) * 0.01f;
    }
};

Buffers& Data() {
    static Buffers buffers;
    return buffers;
}

inline void Work(Buffers& b, int i) {
    const size_t s = static_cast<size_t>(i);
    b.out[s] = std::sqrt(b.in[s]) * 1.5f + 0.25f;
}

// Schedule one empty job and complete it at once (the completing thread usually runs it itself).
void BM_ScheduleComplete(benchmark::State& state) {
    for (auto _ : state) JobSystem::Schedule([] {}).Complete();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScheduleComplete);

// Schedule 64 empty jobs, then complete them: the workers take most of them.
void BM_ScheduleManyThenComplete(benchmark::State& state) {
    constexpr int kJobs = 64;
    std::vector<JobHandle> handles(kJobs);
    for (auto _ : state) {
        for (JobHandle& h : handles) h = JobSystem::Schedule([] {});
        for (const JobHandle& h : handles) h.Complete();
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_ScheduleManyThenComplete);

// Round trip through a worker: schedule, then poll without helping.
void BM_ScheduleAndPoll(benchmark::State& state) {
    for (auto _ : state) {
        const JobHandle h = JobSystem::Schedule([] {});
        while (!h.IsCompleted()) {
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScheduleAndPoll);

void BM_PlainLoop(benchmark::State& state) {
    Buffers& b = Data();
    for (auto _ : state) {
        for (int i = 0; i < kItems; ++i) Work(b, i);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

// Argument: batch size.
void BM_ParallelFor(benchmark::State& state) {
    Buffers& b = Data();
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        JobSystem::ScheduleParallelFor(kItems, batch, [&b](int i) { Work(b, i); }).Complete();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
    state.counters["workers"] = JobSystem::WorkerCount();
}
BENCHMARK(BM_ParallelFor)->Arg(1)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sequential(benchmark::State& state) {
    Buffers& b = Data();
    for (auto _ : state) {
        JobSystem::ScheduleSequential(kItems, [&b](int i) { Work(b, i); }).Complete();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Sequential)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
