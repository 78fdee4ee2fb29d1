#pragma once
// A built collider shape in the numbers the exact query tests use (internal to engine/physics).

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/detail/ShapeDesc.h"

namespace engine::detail {

struct BakedMesh;

/// Dimensions of a built shape, scaled to world size. The shape frame is the object's pose moved by `offset`
/// (object axes, metres); boxes, spheres and capsules are centred on it, meshes have their object's origin.
struct ShapeGeom {
    ShapeDesc::Kind kind = ShapeDesc::Kind::None;
    Vector3 offset;            ///< metres, object axes
    Vector3 halfExtents;       ///< box
    float radius = 0.0f;       ///< sphere, capsule, controller
    float halfHeight = 0.0f;   ///< capsule: half the length of the core segment (without caps)
    int axis = 1;              ///< capsule axis
    bool hull = false;         ///< mesh: convex hull (else triangles)
    const BakedMesh* mesh = nullptr;
    Vector3 meshScale{1, 1, 1};         ///< triangles: scale applied to the baked vertices
    std::vector<Vector3> hullPoints;    ///< hull: scaled points, shape frame
    std::vector<float> hullPlanes;      ///< hull: nx, ny, nz, d per face (n·p <= d inside), shape frame
    float volume = 0.0f;                ///< m³, for the automatic centre of mass
    Vector3 centroid;                   ///< shape frame
};

}  // namespace engine::detail
