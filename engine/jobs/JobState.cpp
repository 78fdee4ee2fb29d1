#include "engine/jobs/JobState.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "engine/core/Log.h"

namespace engine {

namespace {

void RunBatch(JobState& job, int batch) {
    try {
        if (job.single) {
            job.single();
            return;
        }
        const std::int64_t begin = static_cast<std::int64_t>(batch) * job.batchSize;
        const std::int64_t end = std::min<std::int64_t>(begin + job.batchSize, job.count);
        for (std::int64_t i = begin; i < end; ++i) job.body(static_cast<int>(i));
    } catch (const std::exception& e) {
        Log::Error("Job failed: {0}", e.what());
    } catch (...) {
        Log::Error("Job failed: unknown exception");
    }
}

}  // namespace

JobState::Claimed JobState::Claim() {
    // Reading first keeps repeated calls on a drained job from moving the counter at all.
    if (Exhausted()) return {};
    const std::int64_t first = nextBatch.fetch_add(claimSize, std::memory_order_relaxed);
    return {first, std::min<std::int64_t>(first + claimSize, batchCount)};
}

void JobState::RunFrom(Claimed claimed) {
    int finished = 0;
    for (; !claimed.Empty(); claimed = Claim()) {
        for (std::int64_t batch = claimed.first; batch < claimed.end; ++batch) {
            RunBatch(*this, static_cast<int>(batch));
            ++finished;
        }
    }
    if (unfinished.fetch_sub(finished, std::memory_order_acq_rel) != finished) return;
    // Last batch: nobody can call the work any more, so its captures go before completion is published.
    single = nullptr;
    body = nullptr;
    done.store(true, std::memory_order_release);
    done.notify_all();
}

void JobState::WaitDone() const {
    while (!done.load(std::memory_order_acquire)) done.wait(false, std::memory_order_acquire);
}

}  // namespace engine
