#pragma once
// The mesh child of voxel objects, fragments and removed cubes: a child object with a mesh holder and the
// material it is drawn with.
// Threading: main thread only.

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"
#include "voxel/shardel/MeshHolder.h"

namespace Shardel {

class MeshChild {
public:
    MeshChild() = delete;

    /// Local rotation of every voxel mesh child: -90 degrees about X, so a model's third axis points up.
    static engine::Quaternion Rotation();

    /// A new child `name` of `parent` at `localPosition`, turned by Rotation(), scale 1, with a mesh holder drawn
    /// with `material` (shadows from both faces). Returns its holder.
    static MeshHolder& Create(engine::SceneObject& parent, std::string name, engine::Vector3 localPosition,
                              std::shared_ptr<engine::Material> material);
};

}  // namespace Shardel
