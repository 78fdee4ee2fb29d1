#pragma once
// The handle of an asynchronous navigation build. The build runs on a worker; its tiles are swapped into the data
// set on the main thread, at the end of a later frame (the world's after-frame step) or when Complete is called.
// A build that a newer build of the same data set overtook is dropped, so the newest request always wins.
// Threading: main thread only.

#include <memory>

namespace engine {

struct NavBuildRequest;

/// Progress of one asynchronous build. A default-constructed operation reads as done.
class NavMeshBuildOperation {
public:
    NavMeshBuildOperation() = default;
    /// Wraps a scheduled build (made by NavWorld::UpdateDataAsync).
    explicit NavMeshBuildOperation(std::shared_ptr<NavBuildRequest> shared);

    /// True once the result was swapped in or dropped.
    bool IsDone() const;
    /// True when the result was swapped in (false while running, when refused, overtaken, or its data set or
    /// world went away).
    bool WasApplied() const;
    /// True once the worker has finished (the swap may still be waiting for the frame's end).
    bool IsBuilt() const;
    /// Blocks until the worker has finished, leaving the swap to the frame's end.
    void WaitUntilBuilt() const;
    /// Waits for the worker and swaps the result in now (main thread). Does nothing when already done.
    void Complete();

private:
    std::shared_ptr<NavBuildRequest> request;
};

}  // namespace engine
