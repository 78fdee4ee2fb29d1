#pragma once
// A mesh collider. Convex: the convex hull of the mesh's vertices. Not convex: the triangles themselves, which
// only static colliders and kinematic bodies can use (on a dynamic body the hull is used instead, with a
// warning). Triangle meshes are one-sided for ray casts and hold nothing inside: they are surfaces.
//
// Building the collision data of a large mesh is slow, so it can be baked on a worker first (MeshBaker). When a
// mesh is assigned, baked data is taken from the bake cache if there; if a bake of it is still running, the
// collider has no shape until that bake finishes and the world hands it over (at a physics step or query);
// otherwise the data is built at once. Changing the mesh's contents afterwards needs a new SetSharedMesh.
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Behaviour<MeshCollider, Collider> {
public:
    std::shared_ptr<Mesh> SharedMesh() const { return mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> value);
    bool Convex() const { return convex; }
    void SetConvex(bool value);
    /// Options of the collision data build; kept for the game, not used by the build.
    uint32_t cookingOptions = 0;

    detail::ShapeDesc Describe() const override;

private:
    std::shared_ptr<Mesh> mesh;
    bool convex = false;
};

}  // namespace engine
