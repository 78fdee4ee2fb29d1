#include "engine/render/MeshFilter.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

namespace {

/// Installs the mesh a new BoxCollider fits. The constructors below live in this file, so every program that makes
/// a MeshFilter links it and runs this before main; programs without one have no mesh to fit either.
[[maybe_unused]] const bool boxLookupInstalled = [] {
    BoxCollider::SetMeshLookup([](const SceneObject& object) -> std::shared_ptr<Mesh> {
        const MeshFilter* filter = object.GetComponent<MeshFilter>();
        return filter ? filter->mesh : nullptr;
    });
    return true;
}();

}  // namespace

MeshFilter::MeshFilter() = default;

MeshFilter::MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}

}  // namespace engine
