#pragma once
// The three shape jobs of VoxelDestructor. Each lists, in ascending cell order, every cell of the grid whose
// integer coordinates lie in its shape, active or empty. A cell's coordinates come from its index
// (x = i mod lx, y = (i mod lx·ly) div lx, z = i div lx·ly).
//
// They visit only the cells of the shape's bounding box, widened by one cell against rounding, in z, y, x order,
// which is ascending index order: the list equals that of testing every cell of the grid.
// Threading: Execute runs on one worker and appends to its own output list.

#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "voxel/jobs/quarrix/NativeMemory.h"

namespace Quarrix {

/// Cells with (x − sx)² + (y − sy)² + (z − sz)² ≤ r².
struct SphereDestructorJob {
    NativeArray<int>* outputIndex = nullptr;
    engine::Vector3 targetPoint;
    float getRadiusSqr = 0;
    engine::Vector3Int indexLength;  ///< grid size (lx, ly; lz bounds the box)

    void Execute() const;
    /// Whether the cell at `p` is in the sphere.
    bool Contains(const engine::Vector3& p) const;
};

/// Cells with |x − sx| ≤ h, |y − sy| ≤ h and |z − sz| ≤ h (faces included).
struct CubeDestructorJob {
    NativeArray<int>* outputIndex = nullptr;
    engine::Vector3 targetPoint;
    float cubeHalfExtend = 0;
    engine::Vector3Int indexLength;

    void Execute() const;
    bool Contains(const engine::Vector3& p) const;
};

/// Cells within radius of the segment from startPoint to endPoint (a capsule; a segment of zero length is a
/// sphere around its end).
struct LineDestructorJob {
    NativeArray<int>* outputIndex = nullptr;
    engine::Vector3 startPoint;
    engine::Vector3 endPoint;
    float radiusSqr = 0;
    engine::Vector3Int indexLength;

    void Execute() const;
    bool Contains(const engine::Vector3& p) const;
};

}  // namespace Quarrix
