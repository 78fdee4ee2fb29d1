/*
 * Joins one or more sets of face lists into the data of a single mesh. Execute passes its one set
 * to Write, which first adds up the sizes, then appends each set in turn while tracking the
 * smallest and largest vertex position, and finally stores the bounds both in the caller's array
 * and in the mesh data.
 */
#include "voxel/jobs/quarrix/MeshJob.h"

#include <cfloat>

namespace Quarrix {

using engine::Vector3;

void MeshJob::Execute() {
    const MeshLists* sets[1] = {lists};
    Write(sets, 1, *dataArray, *boundsValues);
}

void MeshJob::Write(const MeshLists* const* sets, int setCount, engine::MeshData& data,
                    NativeArray<engine::Vector3>& bounds) {
    size_t vertexCount = 0;
    size_t indexCount = 0;
    for (int k = 0; k < setCount; ++k) {
        vertexCount += sets[k]->vertices.size();
        indexCount += sets[k]->triangles.size();
    }
    data.Clear();
    data.vertices.reserve(vertexCount);
    data.normals.reserve(vertexCount);
    data.colors.reserve(vertexCount);
    data.indices.reserve(indexCount);
    // The format depends on the joined total, not on a single set, because the offset indices
    // reach up to vertexCount - 1.
    data.indexFormat = vertexCount < static_cast<size_t>(k32BitIndexThreshold) ? engine::IndexFormat::UInt16
                                                                                : engine::IndexFormat::UInt32;

    Vector3 lo(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3 hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    uint32_t offset = 0;
    for (int k = 0; k < setCount; ++k) {
        const MeshLists& set = *sets[k];
        for (const Vector3& p : set.vertices) {
            data.vertices.push_back(p);
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        data.normals.insert(data.normals.end(), set.normals.begin(), set.normals.end());
        data.colors.insert(data.colors.end(), set.colors.begin(), set.colors.end());
        // Each set numbers its vertices from 0, so after a first set of 4 vertices, index 0 of the
        // second becomes 4.
        for (uint32_t i : set.triangles) data.indices.push_back(i + offset);
        offset += static_cast<uint32_t>(set.vertices.size());
    }
    bounds.resize(2);
    if (vertexCount == 0) {
        // No face: zero bounds rather than the infinite box the empty minimum and maximum would give.
        bounds[0] = Vector3::zero;
        bounds[1] = Vector3::zero;
    } else {
        // Centre first, then full size: corners at 2 and 6 on an axis give 4 and 4.
        bounds[0] = lo + (hi - lo) * 0.5f;
        bounds[1] = hi - lo;
    }
    data.bounds = engine::Bounds(bounds[0], bounds[1]);
}

}  // namespace Quarrix
