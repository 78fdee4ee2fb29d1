// Job system costs: scheduling overhead (single jobs, and bursts of small jobs as voxel removals make them), and an
// index-range job over 1M items of light work at several batch sizes against a plain loop on one thread.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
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

/// What a small fragment job captures: a few pointers and sizes (beyond std::function's small buffer).
struct SmallJob {
    const float* in;
    float* out;
    int first;
    int count;
    int stride;
    float scale;
    float bias;
    void Run() const {
        for (int i = 0; i < count; ++i) out[first + i] = in[first + i] * scale + bias;
    }
};

/// Context switches of the calling thread so far: voluntary (it blocked on a lock or a wait) and involuntary (it
/// lost its core).
struct Switches {
    long blocked = 0;
    long preempted = 0;
    static Switches Now() {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return {usage.ru_nvcsw, usage.ru_nivcsw};
    }
};

// A burst of small jobs from the main thread, then completing each in order: the pattern of a voxel removal that
// spawns fragments. Arguments: jobs per burst, floats each job writes (0 = empty jobs). "schedule_ns" is the time
// spent in Schedule per job (what the scheduling thread pays before it can go on); the iteration time is schedule
// plus complete per burst; "blocked" and "preempted" count the scheduling thread's context switches per job (it
// waited on a lock or a job, or lost its core), the main source of slow bursts on a busy machine.
void BM_Burst(benchmark::State& state) {
    Buffers& b = Data();
    const int jobs = static_cast<int>(state.range(0));
    const int work = static_cast<int>(state.range(1));
    std::vector<JobHandle> handles(static_cast<size_t>(jobs));
    double scheduleSeconds = 0;
    const Switches before = Switches::Now();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int j = 0; j < jobs; ++j) {
            const SmallJob job{b.in.data(), b.out.data(), j * work, work, 1, 1.5f, 0.25f};
            handles[static_cast<size_t>(j)] = JobSystem::Schedule([job] { job.Run(); });
        }
        scheduleSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const JobHandle& h : handles) h.Complete();
    }
    const double total = static_cast<double>(state.iterations() * jobs);
    state.SetItemsProcessed(state.iterations() * jobs);
    state.counters["schedule_ns"] = benchmark::Counter(scheduleSeconds * 1e9 / total);
    const Switches after = Switches::Now();
    state.counters["blocked"] = benchmark::Counter(static_cast<double>(after.blocked - before.blocked) / total);
    state.counters["preempted"] = benchmark::Counter(static_cast<double>(after.preempted - before.preempted) / total);
}
BENCHMARK(BM_Burst)
    ->ArgsProduct({{50, 100, 300}, {0, 256}})
    ->ArgNames({"jobs", "work"})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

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
