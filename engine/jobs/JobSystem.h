#pragma once
// Runs work on a pool of worker threads: single jobs, index ranges split into parallel batches, and index ranges
// run in order on one worker.
//
// Threading contract:
// - Jobs run on worker threads (or on a thread completing their handle). A job may touch only the buffers it was
//   given; several jobs may read one buffer at once, and parallel batches may write disjoint slots of one array
//   or add to a std::atomic.
// - The scheduling thread must not write a job's buffers, nor read what the job writes, until the job's handle
//   returned from Complete() or read true from IsCompleted(); both give a happens-before edge (acquire) from
//   everything the job did.
// - Every function may be called from any thread, also from inside a job; Configure and Shutdown must not be
//   called from a job running on a worker (that worker would wait for itself: logged and ignored).
// - A job that throws is logged as an error; its batch counts as finished, so its handle still completes.

#include <functional>

#include "engine/jobs/JobHandle.h"

namespace engine {

/// The process-wide job system. Workers start on first use and stop at exit, after running what is queued.
class JobSystem {
public:
    JobSystem() = delete;

    /// Sets the number of worker threads (values below 1 read as 1). A running pool is shut down first (as
    /// Shutdown); the next job starts it with the new count. The default is the hardware thread count minus one.
    static void Configure(int workers);

    /// Number of worker threads the pool runs with, or will when it next starts.
    static int WorkerCount();

    /// Runs every queued job to the end (on the workers and the calling thread), then joins the workers.
    /// Jobs scheduled meanwhile run on the scheduling thread. The next Schedule starts the workers again.
    static void Shutdown();

    /// Schedules one job. An empty function is logged and gives a completed handle.
    static JobHandle Schedule(std::function<void()> job);

    /// Schedules body(i) for every i in [0, count), in batches of `batchSize` consecutive indices (values below 1
    /// read as 1). Each batch runs in index order on one thread; batches run in parallel on any workers.
    /// A count of 0 or less gives a completed handle.
    static JobHandle ScheduleParallelFor(int count, int batchSize, std::function<void(int)> body);

    /// Schedules body(i) for i = 0, 1, ..., count - 1 in that order, all on one thread.
    static JobHandle ScheduleSequential(int count, std::function<void(int)> body);
};

}  // namespace engine

// Scheduling allocates once per job (its shared state, plus the std::function when its captures do not fit the
// small buffer); an index-range job is one queue entry however many batches it has. Threads claim batches through
// an atomic counter, a large job in runs of consecutive batches (about eight claims per thread), so even batch
// size 1 over a million items does not serialise on that counter; the per-index cost is one indirect call.
// There are no dependencies between jobs: a chain completes one job before scheduling the next.
//
// Completing a handle runs the job's unstarted batches on the waiting thread, so the main thread never waits on
// workers that are busy with other jobs, and a job may complete a job it scheduled. IsCompleted never runs work.
//
// After the pool has been destroyed at exit (static destruction), scheduling runs the job on the calling thread.
