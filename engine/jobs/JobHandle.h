#pragma once
// A handle to a scheduled job: poll it without blocking, or wait for it.
//
// Threading: a handle may be copied, polled and completed from any thread, also after the job system has shut
// down. IsCompleted() returning true, and Complete() returning, happen after everything the job did (acquire), so
// the caller may then read and write the buffers the job was given. Before that the caller must not write them.

#include <memory>
#include <utility>

namespace engine {

struct JobState;

/// Copyable reference to one scheduled job; a default-constructed handle reads as completed.
class JobHandle {
public:
    JobHandle() = default;
    /// Wraps a job's shared state (the job system makes handles; callers receive them).
    explicit JobHandle(std::shared_ptr<JobState> shared) : state(std::move(shared)) {}

    /// True once the job has finished. Never blocks and never runs work.
    bool IsCompleted() const;

    /// Blocks until the job has finished. Work of this job that no thread has started yet runs on the calling
    /// thread, so completing from the main thread (or from inside another job) cannot wait on busy workers.
    /// Completing a finished job returns at once. A job must not complete its own handle.
    void Complete() const;

private:
    std::shared_ptr<JobState> state;  ///< null for the empty handle
};

}  // namespace engine
