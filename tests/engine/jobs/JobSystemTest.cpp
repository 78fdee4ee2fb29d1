/*
 * Exercises the job system from outside, using only the static JobSystem calls and the handles
 * they return. The worker pool is shared by the whole process, so tests set its size first and
 * shut it down at the end, mostly through a scoped object or fixture member. Tests then wait in
 * one of two ways: Complete may run queued work on the calling thread, while polling IsCompleted
 * leaves it to the workers. Latches pin workers inside a job where a result depends on them being
 * busy. Jobs write to locals by reference, so those locals must outlive the jobs.
 */
#include "engine/jobs/JobSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

/// Gives the job system a worker count for one test and shuts it down afterwards.
class ScopedWorkers {
public:
    explicit ScopedWorkers(int workers) { JobSystem::Configure(workers); }
    ~ScopedWorkers() { JobSystem::Shutdown(); }
    // A second copy would shut the pool down while the first still expects it to run.
    ScopedWorkers(const ScopedWorkers&) = delete;
    ScopedWorkers& operator=(const ScopedWorkers&) = delete;
};

/// Occupies the only worker of a one-worker pool until Release().
class BusyWorker {
public:
    // Returns only once the job is running. Without that wait, the worker could still be free to
    // pick up whatever the test schedules next.
    BusyWorker() {
        handle = JobSystem::Schedule([this] {
            started.count_down();
            gate.wait();
        });
        started.wait();
    }
    // Opens the gate even if the test never did. The job uses both latches through this, so it has
    // to finish before they are destroyed.
    ~BusyWorker() { Release(); }
    BusyWorker(const BusyWorker&) = delete;
    BusyWorker& operator=(const BusyWorker&) = delete;

    void Release() {
        // Counting a latch below zero is undefined, and the destructor calls Release again after a
        // test has done so. The flag is a plain bool, so Release belongs to the thread that owns
        // the object.
        if (!released) gate.count_down();
        released = true;
        // Waits until the job has left gate.wait(), after which the latches can be destroyed.
        handle.Complete();
    }
    const JobHandle& Handle() const { return handle; }

private:
    // Goes to zero when the worker has entered the job.
    std::latch started{1};
    // Keeps the worker inside the job until Release counts it down.
    std::latch gate{1};
    bool released = false;
    JobHandle handle;
};

// ---------------------------------------------------------------------------------------------------------------
// Index-range jobs in parallel batches

struct RangeCase {
    // Zero or negative means that no index may be visited.
    int count;
    // Values below 1 are expected to act like 1.
    int batchSize;
};

class ParallelForTest : public testing::TestWithParam<std::tuple<int, RangeCase>> {
protected:
    // As a fixture member this is built before the test body and destroyed after the body's
    // locals, so the pool outlives the handles in the test.
    ScopedWorkers workers{std::get<0>(GetParam())};
};

TEST_P(ParallelForTest, VisitsEveryIndexOnceAndEachBatchInOrderOnOneThread) {
    const RangeCase c = std::get<1>(GetParam());
    // A batch size of 0 or -3 becomes 1. Each index then starts its own batch, and the order check
    // below skips them all.
    const int effectiveBatch = std::max(1, c.batchSize);
    // A count of -5 gives zero slots, so a single call of the job would already be out of range.
    const size_t slots = static_cast<size_t>(std::max(0, c.count));
    // The counters are atomic so that two threads visiting the same index would still be counted
    // properly. The thread and tick slots are plain, as each is meant to have one writer.
    std::vector<std::atomic<int>> visits(slots);
    std::vector<std::thread::id> thread(slots);
    std::vector<long> tick(slots);
    std::atomic<bool> outOfRange{false};

    JobHandle handle = JobSystem::ScheduleParallelFor(c.count, c.batchSize, [&](int i) {
        // Guards the vectors: a bad index is recorded here and reported after Complete instead of
        // writing out of bounds.
        if (i < 0 || i >= c.count) {
            outOfRange = true;
            return;
        }
        // Counts calls on the current thread and is never reset, so values carry over between
        // cases. Two ticks can be compared only when they come from the same thread.
        thread_local long localTick = 0;
        // Relaxed order is enough for counting; Complete is what makes the results visible to the
        // test thread.
        visits[static_cast<size_t>(i)].fetch_add(1, std::memory_order_relaxed);
        thread[static_cast<size_t>(i)] = std::this_thread::get_id();
        tick[static_cast<size_t>(i)] = ++localTick;
    });
    handle.Complete();

    ASSERT_TRUE(handle.IsCompleted());
    EXPECT_FALSE(outOfRange);
    int wrong = 0;
    // Adds up the mismatches so that a broken split of 100000 indices gives one failure, not
    // thousands.
    for (const auto& v : visits) wrong += v.load() != 1;
    EXPECT_EQ(wrong, 0) << "indices not visited exactly once";
    // Compares neighbours within a batch. With count 1000 and batch size 7, indices 1 to 6 are
    // checked against the one before, 7 is skipped because it opens the next batch, and the last
    // batch is the short 994 to 999.
    for (size_t i = 1; i < slots; ++i) {
        if (i % static_cast<size_t>(effectiveBatch) == 0) continue;  // first index of a batch
        ASSERT_EQ(thread[i], thread[i - 1]) << "batch split across threads at index " << i;
        // Meaningful only because the assertion above has shown that both ticks come from one
        // thread.
        ASSERT_GT(tick[i], tick[i - 1]) << "batch ran out of order at index " << i;
    }
}

// Covers empty and negative counts, batches larger than the range, exact fits, and remainders: 65
// with batch size 64 leaves a last batch of one index.
const RangeCase kRangeCases[] = {
    {0, 1},     {0, 64},    {-5, 8},     {1, 1},  {3, 1},   {5, 64},      {64, 64},        {65, 64},
    {1000, 1},  {1000, 3},  {1000, 7},   {10, 0}, {10, -3}, {4096, 1024}, {100000, 1024},  {12345, 1},
};

// Two worker counts times sixteen ranges give 32 tests.
INSTANTIATE_TEST_SUITE_P(Cases, ParallelForTest,
                         testing::Combine(testing::Values(1, 4), testing::ValuesIn(kRangeCases)),
                         [](const testing::TestParamInfo<ParallelForTest::ParamType>& param) {
                             // GoogleTest names may not contain a minus sign, so -5 is written m5,
                             // as in workers1_countm5_batch8.
                             auto text = [](int v) {
                                 std::string digits = std::to_string(v);
                                 std::replace(digits.begin(), digits.end(), '-', 'm');
                                 return digits;
                             };
                             const RangeCase c = std::get<1>(param.param);
                             return "workers" + std::to_string(std::get<0>(param.param)) + "_count" + text(c.count) +
                                    "_batch" + text(c.batchSize);
                         });

// ---------------------------------------------------------------------------------------------------------------
// Index-range jobs run in order on one thread

class SequentialTest : public testing::TestWithParam<int> {
protected:
    ScopedWorkers workers{GetParam()};
};

TEST_P(SequentialTest, RunsInIndexOrderOnOneThread) {
    // Several at once, so a wrong split would have free workers to land on. Each index records the order it ran
    // in and its thread, in its own slot.
    constexpr int kJobs = 4;
    // The empty job must still complete, and the long one gives a wrong split time to show.
    const int counts[kJobs] = {0, 1, 2, 20000};
    std::atomic<int> ran[kJobs] = {};
    std::vector<int> order[kJobs];
    std::vector<std::thread::id> thread[kJobs];
    std::vector<JobHandle> handles;
    for (int j = 0; j < kJobs; ++j) {
        // Sized before the job is scheduled, so the vector never reallocates while the job writes
        // to it. An index that is never visited keeps its -1.
        order[j].assign(static_cast<size_t>(counts[j]), -1);
        thread[j].resize(static_cast<size_t>(counts[j]));
        // The loop variable j is captured by value because it changes while earlier jobs may still
        // be running.
        handles.push_back(JobSystem::ScheduleSequential(counts[j], [&, j](int i) {
            // Stores the position at which index i ran. In index order the slots read 0, 1, 2 and
            // so on, which is the sequence built with iota below.
            order[j][static_cast<size_t>(i)] = ran[j]++;
            thread[j][static_cast<size_t>(i)] = std::this_thread::get_id();
        }));
    }
    // Polling, not Complete: Complete would run the jobs on this thread and hide a split across workers.
    for (const JobHandle& h : handles) {
        while (!h.IsCompleted()) std::this_thread::yield();
    }

    for (int j = 0; j < kJobs; ++j) {
        std::vector<int> expected(static_cast<size_t>(counts[j]));
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(order[j], expected) << "count " << counts[j];
        // Looks for a thread that differs from the first one. For count 0 the range is empty, so
        // front() is never called and the search returns end().
        const auto other = std::find_if(thread[j].begin(), thread[j].end(),
                                        [&](std::thread::id id) { return id != thread[j].front(); });
        EXPECT_TRUE(other == thread[j].end()) << "count " << counts[j] << " ran on several threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, SequentialTest, testing::Values(1, 4));

// ---------------------------------------------------------------------------------------------------------------
// Single jobs and handles

class JobSystemTest : public testing::Test {
protected:
    // Three workers, because one test below blocks two and needs one left over.
    ScopedWorkers workers{3};
};

TEST_F(JobSystemTest, SingleJobRunsOnceAndItsResultIsVisibleAfterComplete) {
    int runs = 0;  // plain int: Complete must order the job's write before this thread's read
    JobHandle handle = JobSystem::Schedule([&runs] { ++runs; });
    // Both handles stand for the same job, so completing either, even repeatedly, must not run it
    // again.
    const JobHandle copy = handle;
    handle.Complete();
    handle.Complete();
    copy.Complete();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(handle.IsCompleted());
    EXPECT_TRUE(copy.IsCompleted());
}

TEST_F(JobSystemTest, EmptyHandlesAndEmptyWorkReadCompleted) {
    const JobHandle empty;
    EXPECT_TRUE(empty.IsCompleted());
    empty.Complete();

    // Collects log entries from here on. Each of the three null callbacks must log one error and
    // return a handle that already reads completed.
    Log::Capture capture;
    const JobHandle none[] = {
        JobSystem::Schedule(nullptr),
        JobSystem::ScheduleParallelFor(10, 2, nullptr),
        JobSystem::ScheduleSequential(10, nullptr),
    };
    for (const JobHandle& h : none) EXPECT_TRUE(h.IsCompleted());
    EXPECT_EQ(capture.Entries().size(), 3u);
    for (const LogEntry& e : capture.Entries()) EXPECT_EQ(e.level, LogLevel::Error);
}

TEST_F(JobSystemTest, IsCompletedStaysFalseWhileTheJobIsBlocked) {
    std::latch started{1};
    std::latch gate{1};
    int result = 0;
    const JobHandle handle = JobSystem::Schedule([&] {
        started.count_down();
        gate.wait();
        result = 42;
    });
    const JobHandle copy = handle;
    // Makes sure the job has really started, so the handles read false because it is blocked and
    // not because it is still queued.
    started.wait();
    EXPECT_FALSE(handle.IsCompleted());
    EXPECT_FALSE(copy.IsCompleted());

    gate.count_down();
    while (!copy.IsCompleted()) std::this_thread::yield();
    EXPECT_EQ(result, 42);  // IsCompleted's acquire makes the job's plain write visible
    EXPECT_TRUE(handle.IsCompleted());
}

TEST_F(JobSystemTest, AFreeWorkerRunsAJobWhileOthersAreBlocked) {
    // Two of the three workers are held; a later job must still run without anyone completing its handle.
    std::latch started{2};
    std::latch gate{1};
    std::vector<JobHandle> blocked;
    for (int i = 0; i < 2; ++i) {
        blocked.push_back(JobSystem::Schedule([&] {
            started.count_down();
            gate.wait();
        }));
    }
    // Both jobs must be holding their workers before the next one is scheduled, or the test would
    // prove nothing.
    started.wait();
    int result = 0;
    const JobHandle free = JobSystem::Schedule([&result] { result = 5; });
    while (!free.IsCompleted()) std::this_thread::yield();
    EXPECT_EQ(result, 5);
    // Shows that the two workers were still held when the third job finished.
    for (const JobHandle& h : blocked) EXPECT_FALSE(h.IsCompleted());
    gate.count_down();
    // The jobs refer to the latches on this stack frame, so they must end before the test returns.
    for (const JobHandle& h : blocked) h.Complete();
}

TEST_F(JobSystemTest, CapturesAreReleasedWhenTheJobCompletes) {
    // A handle kept for polling must not keep the job's buffers alive.
    auto buffer = std::make_shared<std::vector<int>>(100, 1);
    // Observes the buffer without keeping it alive.
    const std::weak_ptr<std::vector<int>> watch = buffer;
    size_t seen = 0;
    // May overlap with the range job: this one reads only the vector's size, while the other
    // changes only its elements.
    const JobHandle single = JobSystem::Schedule([buffer, &seen] { seen = buffer->size(); });
    const JobHandle range =
        JobSystem::ScheduleParallelFor(100, 8, [buffer](int i) { (*buffer)[static_cast<size_t>(i)] += i; });
    single.Complete();
    range.Complete();
    EXPECT_EQ(seen, 100u);
    // Started at 1 and had its index 99 added.
    EXPECT_EQ((*buffer)[99], 100);
    // Drops the test's own reference. Both handles are still in scope, so the buffer can expire
    // only if the captured copies were destroyed when the jobs completed.
    buffer.reset();
    EXPECT_TRUE(watch.expired());
}

TEST_F(JobSystemTest, ManyHandlesScheduledPolledAndCompletedFromSeveralThreads) {
    constexpr int kThreads = 4;
    constexpr int kJobsPerThread = 200;
    constexpr int kRange = 500;
    std::atomic<long> total{0};
    std::vector<JobHandle> handles[kThreads];
    std::latch scheduled{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int j = 0; j < kJobsPerThread; ++j) {
                // One job in ten is a range, so each thread schedules 20 ranges and 180 single
                // jobs.
                if (j % 10 == 0) {
                    handles[t].push_back(JobSystem::ScheduleParallelFor(kRange, 16, [&total](int) { total += 1; }));
                } else {
                    handles[t].push_back(JobSystem::Schedule([&total] { total += 1; }));
                }
                // Polls an old handle while scheduling goes on. The push above guarantees that
                // front() exists.
                if (j % 7 == 0) (void)handles[t].front().IsCompleted();
            }
            // No thread reads another's vector until all of them have stopped pushing, which is
            // why the vectors need no lock.
            scheduled.arrive_and_wait();
            // Complete another thread's handles, newest first, while their own thread polls them.
            const std::vector<JobHandle>& other = handles[(t + 1) % kThreads];
            for (auto it = other.rbegin(); it != other.rend(); ++it) it->Complete();
            for (const JobHandle& h : handles[t]) (void)h.IsCompleted();
        });
    }
    for (std::thread& t : threads) t.join();

    constexpr long kRanges = kJobsPerThread / 10;
    // Comes to 4 * (180 + 20 * 500) = 40720.
    EXPECT_EQ(total.load(), kThreads * ((kJobsPerThread - kRanges) + kRanges * kRange));
    for (const auto& list : handles) {
        for (const JobHandle& h : list) ASSERT_TRUE(h.IsCompleted());
    }
}

TEST_F(JobSystemTest, AThrowingJobIsLoggedAndStillCompletes) {
    Log::Capture capture;
    const JobHandle single = JobSystem::Schedule([] { throw std::runtime_error("boom"); });
    std::atomic<int> visited{0};
    // Four batches of ten: three count 10 each, and the one that throws counts 10 to 14, so 30 + 5
    // = 35.
    const JobHandle range = JobSystem::ScheduleParallelFor(40, 10, [&visited](int i) {
        if (i == 15) throw std::runtime_error("bad index");
        ++visited;
    });
    // Nothing here catches, so Complete must not pass the job's exception on to the caller.
    single.Complete();
    range.Complete();
    EXPECT_TRUE(capture.Contains("Job failed: boom"));
    EXPECT_TRUE(capture.Contains("Job failed: bad index"));
    EXPECT_EQ(visited.load(), 35);  // the throwing batch [10, 20) stops at 15; the other three run whole
}

// ---------------------------------------------------------------------------------------------------------------
// Completing while the workers are busy

class OneWorkerTest : public testing::Test {
protected:
    // With a single worker, one BusyWorker takes up the whole pool.
    ScopedWorkers workers{1};
};

TEST_F(OneWorkerTest, CompleteRunsQueuedJobsWhileTheWorkerIsBlocked) {
    BusyWorker busy;
    constexpr int kJobs = 300;
    // Plain ints and an unlocked push_back are enough in this test, since the jobs can run only on
    // the completing thread.
    std::vector<int> singles(kJobs, 0);
    std::vector<int> ranges(kJobs, 0);
    std::vector<int> sequence;
    std::vector<JobHandle> handles;
    for (int j = 0; j < kJobs; ++j) {
        handles.push_back(JobSystem::Schedule([&singles, j] { singles[static_cast<size_t>(j)] += 1; }));
    }
    handles.push_back(JobSystem::ScheduleParallelFor(kJobs, 16, [&ranges](int i) { ranges[static_cast<size_t>(i)] += 1; }));
    handles.push_back(JobSystem::ScheduleSequential(kJobs, [&sequence](int i) { sequence.push_back(i); }));

    // The only worker is held, so each of these can finish only by running on this thread.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) it->Complete();
    // Completing the other jobs must not have needed the held one.
    EXPECT_FALSE(busy.Handle().IsCompleted());
    EXPECT_EQ(singles, std::vector<int>(kJobs, 1));
    EXPECT_EQ(ranges, std::vector<int>(kJobs, 1));
    std::vector<int> expected(kJobs);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sequence, expected);

    busy.Release();
    EXPECT_TRUE(busy.Handle().IsCompleted());
}

TEST_F(OneWorkerTest, AJobMayCompleteAJobItScheduled) {
    // The only worker runs the outer job and waits on the inner one: it must run the inner batches itself.
    std::atomic<int> inner{0};
    // Plain int, written by the worker and read here only after IsCompleted has returned true.
    int outer = 0;
    const JobHandle handle = JobSystem::Schedule([&] {
        JobSystem::ScheduleParallelFor(100, 10, [&inner](int) { ++inner; }).Complete();
        outer = inner.load();
    });
    while (!handle.IsCompleted()) std::this_thread::yield();  // polling leaves the outer job to the worker
    EXPECT_EQ(outer, 100);
}

TEST_F(OneWorkerTest, ConfigureAndShutdownFromAWorkerAreRefused) {
    Log::Capture capture;
    const JobHandle handle = JobSystem::Schedule([] {
        // Shutdown finishes outstanding jobs before it returns, so from inside a job it would be
        // waiting for itself. Each call must instead log one entry and leave the single worker in
        // place.
        JobSystem::Configure(5);
        JobSystem::Shutdown();
    });
    while (!handle.IsCompleted()) std::this_thread::yield();  // polling leaves the job to the worker
    EXPECT_EQ(JobSystem::WorkerCount(), 1);
    EXPECT_EQ(capture.Entries().size(), 2u);
}

// ---------------------------------------------------------------------------------------------------------------
// Configuration and shutdown

TEST(JobSystemConfigure, WorkerCountIsAtLeastOne) {
    struct Case {
        int requested;
        int expected;
    };
    for (const Case c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{6, 6}}) {
        // Replaces the pool of the previous case directly, with no Shutdown in between.
        JobSystem::Configure(c.requested);
        EXPECT_EQ(JobSystem::WorkerCount(), c.expected) << c.requested;
        std::atomic<int> visited{0};
        // Runs real work as well, so a pool that reports the right count but cannot run jobs fails
        // too.
        JobSystem::ScheduleParallelFor(64, 1, [&visited](int) { ++visited; }).Complete();
        EXPECT_EQ(visited.load(), 64);
    }
    JobSystem::Shutdown();
}

// Workers that ran out of work sleep, and a burst wakes only some of them; the rest must be woken as work
// remains. Nobody completes a handle here, so a job left without a worker would keep its poll waiting for ever.
TEST(JobSystemWakeUps, BurstsAfterAnIdleSpellRunWithOnlyPolling) {
    for (int workerCount : {1, 3, 8}) {
        // Built inside the loop, so each worker count gets a fresh pool.
        ScopedWorkers workers(workerCount);
        for (int round = 0; round < 20; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // longer than workers look before sleeping
            std::atomic<int> ran{0};
            std::vector<JobHandle> handles;
            for (int j = 0; j < 60; ++j) {
                // True for j = 14, 29, 44 and 59, giving 4 ranges of 32 and 56 single jobs, 184
                // calls in all.
                if (j % 15 == 14)
                    handles.push_back(JobSystem::ScheduleParallelFor(32, 1, [&ran](int) { ++ran; }));
                else
                    handles.push_back(JobSystem::Schedule([&ran] { ++ran; }));
            }
            for (const JobHandle& h : handles)
                while (!h.IsCompleted()) std::this_thread::yield();
            EXPECT_EQ(ran.load(), 56 + 4 * 32) << workerCount << " workers, round " << round;
        }
    }
}

TEST(JobSystemShutdown, RunsPendingJobsAndLeavesHandlesUsable) {
    JobSystem::Configure(1);
    std::vector<JobHandle> handles;
    std::latch gate{1};
    handles.push_back(JobSystem::Schedule([&gate] { gate.wait(); }));
    constexpr int kPending = 100;
    std::vector<int> ran(kPending, 0);
    for (int j = 0; j < kPending; ++j) {
        handles.push_back(JobSystem::Schedule([&ran, j] { ran[static_cast<size_t>(j)] += 1; }));
    }
    // Filled in by a job that runs during Shutdown and read only after Shutdown has returned.
    JobHandle scheduledDuringShutdown;
    int lateRuns = 0;
    // Queued behind everything else: the held worker can only be freed by Shutdown running the queue itself.
    handles.push_back(JobSystem::Schedule([&] {
        // Work added while the pool is shutting down must still run before Shutdown returns.
        scheduledDuringShutdown = JobSystem::Schedule([&lateRuns] { ++lateRuns; });
        gate.count_down();
    }));

    JobSystem::Shutdown();

    EXPECT_EQ(ran, std::vector<int>(kPending, 1));
    EXPECT_EQ(lateRuns, 1);
    EXPECT_TRUE(scheduledDuringShutdown.IsCompleted());
    for (const JobHandle& h : handles) {
        EXPECT_TRUE(h.IsCompleted());
        // Completing a finished handle must still return when there is no pool.
        h.Complete();
    }
    JobSystem::Shutdown();  // a second shutdown is a no-op

    // The next job starts the workers again.
    int after = 0;
    JobSystem::Schedule([&after] { after = 7; }).Complete();
    EXPECT_EQ(after, 7);
    JobSystem::Shutdown();
}

TEST(JobSystemShutdown, ConfigureWhileRunningFinishesQueuedWorkFirst) {
    JobSystem::Configure(2);
    std::atomic<int> visited{0};
    const JobHandle handle = JobSystem::ScheduleParallelFor(10000, 1, [&visited](int) { ++visited; });
    // Changing the size has to drain the old pool first. No one completes the handle, so the
    // checks below rely on Configure alone.
    JobSystem::Configure(3);
    EXPECT_TRUE(handle.IsCompleted());
    EXPECT_EQ(visited.load(), 10000);
    EXPECT_EQ(JobSystem::WorkerCount(), 3);
    JobSystem::Shutdown();
}

}  // namespace
}  // namespace engine
