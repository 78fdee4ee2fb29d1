#pragma once
// The mesh child of voxel objects and fragments: a child object with a mesh filter and a renderer.
// Threading: main thread only.

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"

namespace Shardel {

class MeshChild {
public:
    MeshChild() = delete;

    /// Local rotation of every voxel mesh child: -90 degrees about X, so a model's third axis points up.
    static engine::Quaternion Rotation();

    /// A new child `name` of `parent` at `localPosition`, turned by Rotation(), scale 1, with a mesh filter and a
    /// renderer drawing with `material` and casting shadows. Returns its mesh filter.
    static engine::MeshFilter& Create(engine::SceneObject& parent, std::string name, engine::Vector3 localPosition,
                                      std::shared_ptr<engine::Material> material);
    /// A mesh filter and a renderer with `material` on `object`.
    static engine::MeshFilter& AddDrawing(engine::SceneObject& object, std::shared_ptr<engine::Material> material);
};

}  // namespace Shardel
