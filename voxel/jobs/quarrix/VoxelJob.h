#pragma once
// Base of every Quarrix job object: a plain class that owns the native buffers its worker jobs read and write,
// schedules those jobs, and releases the buffers exactly once.
//
// Threading: a job object's operations run on the main thread; only the jobs it schedules run on workers, on
// buffers it owns. DisposeAll waits for a running job before it releases anything that job may read.

namespace Quarrix {

class VoxelJob {
public:
    VoxelJob() = default;
    VoxelJob(const VoxelJob&) = delete;
    VoxelJob& operator=(const VoxelJob&) = delete;
    virtual ~VoxelJob() = default;

    /// Set once the native buffers have been released.
    bool dataDisposed = false;

    /// Releases the buffers once: the first call runs DisposeAll, later calls do nothing.
    virtual void Dispose() {
        if (dataDisposed) return;
        dataDisposed = true;
        DisposeAll();
    }
    /// Waits for the running job, if any, then releases every buffer. The base has nothing to release.
    virtual void DisposeAll() {}
};

}  // namespace Quarrix

// A concrete job object calls Dispose() in its own destructor, so a job object dropped without Dispose still
// waits for its job and releases its buffers (a base destructor could not reach the derived DisposeAll).
