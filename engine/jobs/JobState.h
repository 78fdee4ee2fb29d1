#pragma once
// One scheduled job as the pool and its handles share it. Internal to engine/jobs: callers hold a JobHandle.
//
// Threading: the fields set at construction (count, batchSize, batchCount, kind) are read-only afterwards. Any
// thread may claim batches through RunClaimedBatches; each batch runs whole on the thread that claimed it. The
// callables are destroyed by the thread that finishes the last batch, before `done` is published.

#include <atomic>
#include <functional>

namespace engine {

/// Shared state of one job: its work, the next unclaimed batch and the completion flag.
struct JobState {
    std::function<void()> single;     ///< the work of a single job (empty for index-range jobs)
    std::function<void(int)> body;    ///< the per-index work of an index-range job
    int count = 0;                    ///< indices in the range (1 for a single job)
    int batchSize = 1;                ///< indices per batch
    int batchCount = 0;               ///< batches in the job; a single or sequential job is one batch
    std::atomic<int> nextBatch{0};    ///< next batch to claim; at or past batchCount nothing is left to claim
    std::atomic<int> unfinished{0};   ///< batches claimed or not that have not finished yet
    std::atomic<bool> done{false};    ///< set (release) once every batch has finished and the callables are gone

    /// True when every batch has been claimed (the job may still be running).
    bool Exhausted() const { return nextBatch.load(std::memory_order_relaxed) >= batchCount; }

    /// Claims and runs batches on the calling thread until none is left to claim. Returns at once when another
    /// thread holds the rest; a batch whose work throws is logged and counts as finished.
    void RunClaimedBatches();

    /// Blocks until `done` reads true (acquire).
    void WaitDone() const;
};

}  // namespace engine
