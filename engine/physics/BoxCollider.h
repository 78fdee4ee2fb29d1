#pragma once
// A box collider: centre and full size in the object's local space.
// Added at run time to an object that has a mesh with vertices (see SetMeshLookup), it fits the mesh's bounds.
// Threading: main thread only.

#include <functional>
#include <memory>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;
class SceneObject;

class BoxCollider : public Behaviour<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& other);

    /// Local centre, metres.
    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    /// Full edge lengths in local space, metres. Zero or negative sizes leave the collider without a shape.
    Vector3 Size() const { return size; }
    void SetSize(const Vector3& value);
    /// Sets centre and size to the mesh's bounds.
    void FitTo(const Mesh& mesh);

    /// How a new box finds its object's mesh. engine/render installs the MeshFilter lookup in every program that
    /// makes a MeshFilter (MeshFilter.cpp); tests may replace it.
    using MeshLookup = std::function<std::shared_ptr<Mesh>(const SceneObject&)>;
    static void SetMeshLookup(MeshLookup lookup);

    void Awake() override;
    detail::ShapeDesc Describe() const override;

private:
    Vector3 center;
    Vector3 size = Vector3::one;
    bool fitOnAwake = true;  // a fresh box fits its object's mesh; copies and explicit sizes do not
};

}  // namespace engine
