#pragma once
// The mesh-data job of the triple mesher: joins the three per-axis lists (vertices, normals and colours of set 1,
// then 2, then 3; indices of later sets offset by the vertices before them) and writes them like MeshJob.
//
// Threading: as MeshJob; it starts after all three face-merging jobs completed.

#include "voxel/jobs/quarrix/MeshJob.h"

namespace Quarrix {

struct TripleMeshJob {
    const MeshLists* set1 = nullptr;
    const MeshLists* set2 = nullptr;
    const MeshLists* set3 = nullptr;
    engine::MeshData* dataArray = nullptr;
    NativeArray<engine::Vector3>* boundsValues = nullptr;

    void Execute() {
        const MeshLists* sets[3] = {set1, set2, set3};
        MeshJob::Write(sets, 3, *dataArray, *boundsValues);
    }
};

}  // namespace Quarrix
