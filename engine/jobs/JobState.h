#pragma once
// One scheduled job as the pool and its handles share it. Internal to engine/jobs: callers hold a JobHandle.
//
// Threading: the work and the sizes are set before the job is queued and only read afterwards. Any thread may
// claim batches; each claimed batch runs whole, in index order, on the thread that claimed it. The callables are
// destroyed by the thread that finishes the last batch, before `done` is published.

#include <atomic>
#include <cstdint>
#include <functional>

namespace engine {

/// Shared state of one job: its work, the next unclaimed batch and the completion flag.
struct JobState {
    /// Consecutive batches [first, end) claimed by one thread; empty when nothing was left to claim.
    struct Claimed {
        std::int64_t first = 0;  ///< first batch
        std::int64_t end = 0;    ///< one past the last batch
        bool Empty() const { return first >= end; }
    };

    std::function<void()> single;          ///< the work of a single job (empty for index-range jobs)
    std::function<void(int)> body;         ///< the per-index work of an index-range job
    int count = 0;                         ///< indices in the range (1 for a single job)
    int batchSize = 1;                     ///< indices per batch
    int batchCount = 0;                    ///< batches in the job; a single or sequential job is one batch
    int claimSize = 1;                     ///< batches taken per claim (the pool sets it for large jobs)
    std::atomic<std::int64_t> nextBatch{0};  ///< next batch to claim; at or past batchCount nothing is left
    std::atomic<int> unfinished{0};        ///< batches, claimed or not, that have not finished yet
    std::atomic<bool> done{false};         ///< set (release) once every batch has finished and the work is gone

    /// True when every batch has been claimed (the job may still be running).
    bool Exhausted() const { return nextBatch.load(std::memory_order_relaxed) >= batchCount; }

    /// Claims the next claimSize batches (fewer at the end) for the calling thread.
    Claimed Claim();

    /// Runs the batches of `claimed` (claimed by this thread), then claims and runs more until none is left.
    /// A batch whose work throws is logged and counts as finished.
    void RunFrom(Claimed claimed);

    /// Claims and runs batches on the calling thread until none is left; returns at once when none is.
    void RunClaimedBatches() {
        if (const Claimed claimed = Claim(); !claimed.Empty()) RunFrom(claimed);
    }

    /// Blocks until `done` reads true (acquire).
    void WaitDone() const;
};

}  // namespace engine
