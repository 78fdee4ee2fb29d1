/*
 * Turns each request into one JobState, whose work and batch count are set before it is submitted,
 * and hands it to a process-wide pool created on first use. Once that pool is marked gone, the
 * submitting thread runs the batches itself before it gets the handle. Single jobs and index
 * ranges share this path and differ in the callable set and the number of batches.
 */
#include "engine/jobs/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/core/Log.h"
#include "engine/jobs/JobState.h"
#include "engine/jobs/WorkerPool.h"

namespace engine {

namespace {

// Lives outside PoolOwner so that it can still be read after the owner is destroyed.
std::atomic<bool> poolGone{false};

/// Owns the pool for the life of the process and marks it gone before it is destroyed at exit.
struct PoolOwner {
    WorkerPool pool;
    ~PoolOwner() { poolGone.store(true, std::memory_order_release); }
};

WorkerPool* Pool() {
    if (poolGone.load(std::memory_order_acquire)) return nullptr;
    static PoolOwner owner;
    return &owner.pool;
}

JobHandle Submit(std::shared_ptr<JobState> job) {
    // Must be set before a batch can run, because RunFrom counts it down to publish `done`.
    job->unfinished.store(job->batchCount, std::memory_order_relaxed);
    if (WorkerPool* pool = Pool()) return pool->Submit(std::move(job));
    job->RunClaimedBatches();
    return JobHandle(std::move(job));
}

JobHandle ScheduleRange(int count, int batchSize, std::function<void(int)> body) {
    if (count <= 0) return {};
    if (!body) {
        Log::Error("JobSystem: scheduled an empty index-range job");
        return {};
    }
    auto job = std::make_shared<JobState>();
    job->body = std::move(body);
    job->count = count;
    job->batchSize = batchSize;
    // Rounds up, in 64 bits because the sum can pass the int range: 10 indices in batches of 4
    // give 13 / 4 = 3 batches, the last with 2.
    job->batchCount = static_cast<int>((static_cast<std::int64_t>(count) + batchSize - 1) / batchSize);
    return Submit(std::move(job));
}

}  // namespace

void JobSystem::Configure(int workers) {
    if (WorkerPool* pool = Pool()) pool->Configure(workers);
}

int JobSystem::WorkerCount() {
    WorkerPool* pool = Pool();
    return pool ? pool->WorkerCount() : WorkerPool::DefaultWorkerCount();
}

void JobSystem::Shutdown() {
    if (WorkerPool* pool = Pool()) pool->Stop();
}

JobHandle JobSystem::Schedule(std::function<void()> job) {
    if (!job) {
        Log::Error("JobSystem: scheduled an empty job");
        return {};
    }
    auto state = std::make_shared<JobState>();
    state->single = std::move(job);
    state->count = 1;
    state->batchCount = 1;
    return Submit(std::move(state));
}

JobHandle JobSystem::ScheduleParallelFor(int count, int batchSize, std::function<void(int)> body) {
    // ScheduleRange divides by the batch size, so 0 must not reach it.
    return ScheduleRange(count, std::max(1, batchSize), std::move(body));
}

JobHandle JobSystem::ScheduleSequential(int count, std::function<void(int)> body) {
    return ScheduleRange(count, std::max(1, count), std::move(body));
}

}  // namespace engine
