#pragma once
// What a collector gathers from a scene for a navigation build.
// Threading: a plain value, main thread.

#include <cstdint>
#include <optional>

#include "engine/core/Layers.h"
#include "engine/math/Bounds.h"

namespace engine {

class Transform;

/// Which scene geometry becomes build sources.
enum class NavMeshCollectGeometry {
    RenderMeshes,      ///< the meshes objects draw
    PhysicsColliders,  ///< the shapes of their colliders
};

/// Which objects a surface gathers from.
enum class NavMeshCollectObjects {
    All,       ///< every active object of the scene
    Volume,    ///< objects whose geometry touches the surface's box
    Children,  ///< the surface's object and its children
};

/// A request to the collectors.
struct NavMeshCollectSettings {
    NavMeshCollectGeometry geometry = NavMeshCollectGeometry::RenderMeshes;  ///< render meshes or colliders
    uint32_t layerMask = Layers::kAll;    ///< objects on these layers only
    int defaultArea = 0;                  ///< area of sources that do not name one
    const Transform* root = nullptr;      ///< when set, only this object and its children
    std::optional<Bounds> bounds;         ///< when set, only geometry touching this world box
};

}  // namespace engine
