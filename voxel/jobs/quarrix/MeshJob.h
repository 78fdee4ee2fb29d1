#pragma once
// The mesh-data job: writes the lists of one face-merging job into writable mesh data (positions, normals and
// colours in list order; 16-bit indices below 65,000 vertices, else 32-bit) and computes the bounds.
//
// Threading: Execute runs on a worker (or on the calling thread for an instant build). It reads the lists of a
// face-merging job that has completed and writes only `dataArray` and `boundsValues`.

#include "engine/core/Mesh.h"
#include "voxel/jobs/quarrix/GreedyMesherJob.h"

namespace Quarrix {

struct MeshJob {
    /// Vertex counts from this one upwards take 32-bit indices.
    static constexpr int k32BitIndexThreshold = 65000;

    const MeshLists* lists = nullptr;                  ///< vert, tris, colors, normals of the face merging
    engine::MeshData* dataArray = nullptr;             ///< writable mesh data for one mesh
    NativeArray<engine::Vector3>* boundsValues = nullptr;  ///< centre, then size

    void Execute();

    /// Writes the joined lists `sets` (indices offset by the vertices before them) into `data`, and the bounds.
    static void Write(const MeshLists* const* sets, int setCount, engine::MeshData& data,
                      NativeArray<engine::Vector3>& bounds);
};

}  // namespace Quarrix
