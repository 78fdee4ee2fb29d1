#pragma once
// Engine-internal: one asynchronous build shared by the world that scheduled it, its worker job and the
// operation handle the caller keeps.
// Threading: the worker writes `result` only; everything else is read and written on the main thread. The main
// thread reads `result` only after `job` reads completed, which orders it after the worker's writes.

#include <cstdint>
#include <memory>

#include "engine/jobs/JobHandle.h"
#include "engine/math/Bounds.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavWorld;

/// A scheduled build of tiles for a data set.
struct NavBuildRequest {
    std::weak_ptr<NavMeshData> target;               ///< the data set to update (it may go away meanwhile)
    NavMeshBuildSettings settings;                   ///< the data set's settings
    Bounds bounds;                                   ///< box whose tile columns are built
    NavMeshUpdateMode mode = NavMeshUpdateMode::ReplaceAll;  ///< how the tiles replace the old ones
    std::shared_ptr<const NavMeshGeometry> geometry; ///< the copied sources (released once applied)
    NavMeshBuilder::Result result;                   ///< written by the worker
    JobHandle job;                                   ///< the worker job
    uint64_t sequence = 0;                           ///< order among the builds of one data set
    NavWorld* world = nullptr;                       ///< the world that swaps it in; null once that world is gone
    bool done = false;                               ///< swapped in or dropped
    bool applied = false;                            ///< swapped in
};

}  // namespace engine
