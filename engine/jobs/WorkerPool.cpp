#include "engine/jobs/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/jobs/JobState.h"

namespace engine {

namespace {

thread_local bool onWorker = false;

/// Locks `m`, first retrying for a moment: the pool's lock is held for a few hundred nanoseconds at a time, and a
/// thread that blocks on it sleeps for tens of microseconds before it runs again on a busy machine.
void LockSoon(std::mutex& m) {
    for (int i = 0; i < 100; ++i) {
        if (m.try_lock()) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    m.lock();
}

}  // namespace

int WorkerPool::DefaultWorkerCount() {
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

WorkerPool::WorkerPool() : workers(DefaultWorkerCount()) {}

WorkerPool::~WorkerPool() { Stop(); }

void WorkerPool::Configure(int workerCount) {
    if (onWorker) {
        Log::Error("JobSystem: Configure called from a job; ignored");
        return;
    }
    StopAndResize(std::max(1, workerCount));
}

int WorkerPool::WorkerCount() const {
    std::lock_guard lock(mutex);
    return workers;
}

void WorkerPool::Stop() {
    if (onWorker) {
        Log::Error("JobSystem: Shutdown called from a job; ignored");
        return;
    }
    StopAndResize(0);
}

void WorkerPool::StopAndResize(int workerCount) {
    std::lock_guard life(lifeMutex);
    bool running = false;
    int threadCount = 0;
    {
        std::lock_guard lock(mutex);
        running = !threads.empty();
        stopping = running;
        threadCount = static_cast<int>(threads.size());
        if (!running && workerCount > 0) workers = workerCount;
    }
    if (!running) return;
    Wake(threadCount);
    for (;;) {
        std::shared_ptr<JobState> job;
        {
            std::lock_guard lock(mutex);
            job = TakeLocked();
        }
        if (!job) break;
        job->RunClaimedBatches();
    }
    // While stopping, nothing but this function touches `threads`.
    for (std::thread& thread : threads) thread.join();
    // Wake-ups nobody took are dropped with the workers.
    wakeUps.store(0, std::memory_order_relaxed);
    waking.store(0, std::memory_order_relaxed);
    std::lock_guard lock(mutex);
    threads.clear();
    stopping = false;
    if (workerCount > 0) workers = workerCount;
}

JobHandle WorkerPool::Submit(std::shared_ptr<JobState> job) {
    bool queued = false;
    {
        LockSoon(mutex);
        std::lock_guard lock(mutex, std::adopt_lock);
        if (!stopping) {
            if (threads.empty()) StartLocked();
            if (!threads.empty()) {
                // Claiming one batch at a time costs a contended atomic per batch; a large job is claimed in
                // runs instead, still small enough (about kClaimsPerThread per thread) to even out the load.
                const int threadCount = static_cast<int>(threads.size()) + 1;
                job->claimSize = std::max(1, job->batchCount / (threadCount * kClaimsPerThread));
                queue.push_back(job);
                queuedHint.store(static_cast<int>(queue.size()), std::memory_order_seq_cst);
                queued = true;
            }
        }
    }
    if (!queued) {
        job->RunClaimedBatches();
    } else if (job->batchCount > 1) {
        Wake(std::min(job->batchCount - 1, idle.load(std::memory_order_seq_cst)));
    } else if (spinning.load(std::memory_order_seq_cst) == 0 && waking.load(std::memory_order_seq_cst) == 0 &&
               idle.load(std::memory_order_seq_cst) > 0) {
        Wake(1);  // a spinning worker, or one already woken, takes it sooner than a newly woken one could
    }
    return JobHandle(std::move(job));
}

void WorkerPool::Wake(int count) {
    if (count <= 0) return;
    waking.fetch_add(count, std::memory_order_seq_cst);
    wakeUps.fetch_add(count, std::memory_order_release);
    if (count == 1)
        wakeUps.notify_one();
    else
        wakeUps.notify_all();
}

void WorkerPool::TakeWakeUp() {
    for (;;) {
        int available = wakeUps.load(std::memory_order_acquire);
        while (available > 0) {
            if (wakeUps.compare_exchange_weak(available, available - 1, std::memory_order_acquire)) return;
        }
        wakeUps.wait(0, std::memory_order_acquire);
    }
}

void WorkerPool::StartLocked() {
    threads.reserve(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) {
        try {
            threads.emplace_back([this] { WorkerLoop(); });
        } catch (const std::system_error& e) {
            Log::Error("JobSystem: could not start worker {0}: {1}", i, e.what());
            break;
        }
    }
}

std::shared_ptr<JobState> WorkerPool::TakeLocked() {
    std::shared_ptr<JobState> job;
    while (!queue.empty() && !job) {
        if (queue.front()->Exhausted()) {
            queue.pop_front();
        } else if (queue.front()->batchCount > 1) {
            job = queue.front();
        } else {
            job = std::move(queue.front());
            queue.pop_front();
        }
    }
    queuedHint.store(static_cast<int>(queue.size()), std::memory_order_seq_cst);
    return job;
}

bool WorkerPool::SpinForWork(std::shared_ptr<JobState>& job, JobState::Claimed& claimed) {
    if (spinning.fetch_add(1, std::memory_order_relaxed) >= kMaxSpinning) {
        spinning.fetch_sub(1, std::memory_order_relaxed);
        return false;
    }
    // A worker counts as spinning until it holds a batch, so a job another thread claimed first (a handle
    // completed right after scheduling) makes Submit wake nobody.
    bool found = false;
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    do {
        // try_lock: a spinning worker never queues on the mutex behind the thread that is submitting.
        if (queuedHint.load(std::memory_order_relaxed) > 0 && mutex.try_lock()) {
            job = TakeLocked();
            mutex.unlock();
            if (job) claimed = job->Claim();
            found = !claimed.Empty();
            if (found) break;
        }
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < until);
    spinning.fetch_sub(1, std::memory_order_seq_cst);
    return found;
}

bool WorkerPool::SleepForWork(std::shared_ptr<JobState>& job) {
    for (;;) {
        idle.fetch_add(1, std::memory_order_seq_cst);
        bool stop = false;
        {
            // Announced first, looked at second: a job pushed before this look is found here; one pushed after
            // it sees this worker idle and wakes someone. A worker sleeping on the lock would make the next
            // unlock, often Submit's, a system call.
            LockSoon(mutex);
            std::lock_guard lock(mutex, std::adopt_lock);
            job = TakeLocked();
            stop = stopping;
        }
        if (job || stop) {
            idle.fetch_sub(1, std::memory_order_seq_cst);
            return job != nullptr;
        }
        TakeWakeUp();
        waking.fetch_sub(1, std::memory_order_seq_cst);
        idle.fetch_sub(1, std::memory_order_seq_cst);
    }
}

void WorkerPool::WorkerLoop() {
    onWorker = true;
    for (;;) {
        std::shared_ptr<JobState> job;
        JobState::Claimed claimed;
        if (!SpinForWork(job, claimed)) {
            if (!SleepForWork(job)) return;
            claimed = job->Claim();
        }
        // Submit skips the wake-up while a worker is looking or waking, and this one just stopped looking: if work
        // is left and nobody else looks or is on the way, pass it on. Paired seq_cst with Submit: one of the two
        // sees the other's update.
        if (queuedHint.load(std::memory_order_seq_cst) > 0 && spinning.load(std::memory_order_seq_cst) == 0 &&
            waking.load(std::memory_order_seq_cst) == 0 && idle.load(std::memory_order_seq_cst) > 0) {
            Wake(1);
        }
        if (!claimed.Empty()) job->RunFrom(claimed);
    }
}

}  // namespace engine
