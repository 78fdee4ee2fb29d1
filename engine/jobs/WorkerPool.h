#pragma once
// The worker threads behind JobSystem and their queue. Internal to engine/jobs.
//
// Threading: every member may be called from any thread except Configure and Stop, which must not be called from
// a worker (they would wait for themselves; such a call is logged and ignored). Workers start on the first Submit
// after construction or after Stop.

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/jobs/JobHandle.h"
#include "engine/jobs/JobState.h"

namespace engine {

/// A lazily started set of worker threads taking jobs from one first-in, first-out queue.
class WorkerPool {
public:
    /// Sized to the machine: one worker per hardware thread but one (the main thread's), at least one.
    WorkerPool();
    /// Runs what is still queued, then joins the workers.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// Stops the running workers (as Stop) and sets the number the next start uses (values below 1 read as 1).
    void Configure(int workerCount);
    /// Workers the pool runs with, or will when it next starts.
    int WorkerCount() const;
    /// Runs everything queued (on the workers and on the calling thread), then joins the workers. Jobs submitted
    /// while it runs are run on the submitting thread. The next Submit starts the workers again.
    void Stop();
    /// Queues a job, starting the workers if needed; runs it on the calling thread while the pool is stopping.
    JobHandle Submit(std::shared_ptr<JobState> job);

    /// The default number of workers on this machine.
    static int DefaultWorkerCount();

private:
    void WorkerLoop();
    void StartLocked();
    std::shared_ptr<JobState> TakeLocked();
    bool SpinForWork(std::shared_ptr<JobState>& job, JobState::Claimed& claimed);
    /// Sleeps until there is a job (true, `job` set) or the pool stops with nothing queued (false).
    bool SleepForWork(std::shared_ptr<JobState>& job);
    /// Wakes up to `count` sleeping workers.
    void Wake(int count);
    /// Blocks until a wake-up is there and takes it.
    void TakeWakeUp();
    void StopAndResize(int workerCount);

    /// How long an idle worker keeps looking for work before it sleeps: waking a sleeping thread costs tens of
    /// microseconds, more than most jobs scheduled in a burst take.
    static constexpr std::chrono::microseconds kSpinTime{50};
    /// Most workers looking for work at once; more only contend for the queue's lock.
    static constexpr int kMaxSpinning = 2;
    /// Claims each thread makes of a large parallel job on average when the load is even.
    static constexpr int kClaimsPerThread = 8;

    std::mutex lifeMutex;                           ///< serialises Stop and Configure
    std::atomic<int> wakeUps{0};                    ///< wake-ups not yet taken; sleepers wait on it, never under `mutex`
    std::atomic<int> queuedHint{0};                 ///< queue length as of its last change, read without the lock
    std::atomic<int> spinning{0};                   ///< workers looking for work without sleeping
    std::atomic<int> idle{0};                       ///< workers asleep on `wakeUps` or about to be
    std::atomic<int> waking{0};                     ///< releases of `wakeUps` no worker has taken yet
    mutable std::mutex mutex;                       ///< guards everything below; held only to push, pop or resize
    std::deque<std::shared_ptr<JobState>> queue;    ///< jobs with batches left to claim, oldest first
    std::vector<std::thread> threads;               ///< running workers; empty while stopped
    int workers = 1;                                ///< workers to start
    bool stopping = false;                          ///< set while Stop drains and joins
};

}  // namespace engine

// Idle workers look for work for a short while before sleeping. Submit wakes a sleeper for a one-batch job only
// when no worker is looking and no wake-up is already on its way (for a parallel job, as many sleepers as it has
// batches to share); a worker that takes a job wakes the next one while work is left. So a burst of jobs costs the
// submitter about one system call, not one per job: a wake-up costs tens of microseconds on a busy machine.
//
// The queue's lock is held only to push and pop, never while sleeping or waking, and a thread that finds it taken
// retries for a moment before it blocks. Sleepers wait on a counter of wake-ups (an atomic wait: each wake-up
// wakes one sleeper; std::counting_semaphore in this library version wakes every waiter on each release). With
// the lock also guarding a condition variable, every wake-up took the lock again, and the thread scheduling a
// burst kept blocking behind waking workers (about once per eight jobs, ~45 µs each, on a loaded machine).
// A worker announces itself idle, then looks at the queue once more before it sleeps; Submit pushes, then reads
// `idle` (both sequentially consistent), so one of the two sees the other and no job waits for a sleeper.
//
// A parallel job stays at the front of the queue until its last batch is claimed, so every free worker joins it;
// a one-batch job leaves the queue when taken. Claiming goes through the job's own counter, which is also how a
// thread completing a handle takes the job's remaining batches without touching the queue: a job claimed that way
// is dropped from the queue by the next worker that finds it exhausted.
