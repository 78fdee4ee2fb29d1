#pragma once
// What a collider asks the world to build (internal to engine/physics).

#include <memory>

#include "engine/math/Vector3.h"

namespace engine {
class Mesh;
}

namespace engine::detail {

/// A collider's shape in its object's local space, before scaling.
struct ShapeDesc {
    enum class Kind { None, Box, Sphere, Capsule, Mesh, Controller };
    Kind kind = Kind::None;
    Vector3 center;             ///< metres, local
    Vector3 size;               ///< box: full edge lengths, metres
    float radius = 0.0f;        ///< sphere and capsule, metres
    float height = 0.0f;        ///< capsule: total height including the caps, metres
    int direction = 1;          ///< capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<Mesh> mesh;  ///< mesh colliders
    bool convex = false;        ///< mesh colliders: use the convex hull
};

}  // namespace engine::detail
