/*
 * Supplies navigation build sources from a scene's drawn meshes and from its solid colliders.
 * RegisterOnce puts both collectors into NavMeshSources, and a collector returns at once when a
 * request asks for the other kind of geometry. Otherwise it walks the scene's objects, drops those
 * the request does not select, and passes one source per usable shape through Append, which
 * applies the optional bounds test. Results are added to `out` without clearing it, so several
 * collectors can fill one list.
 */
#include "engine/nav/NavSceneCollectors.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshSources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

void Append(const NavMeshCollectSettings& settings, NavMeshBuildSource source, std::vector<NavMeshBuildSource>& out) {
    // Without bounds every source is kept. With bounds a source that merely overlaps them is kept
    // whole, not cut at the border.
    if (settings.bounds && !settings.bounds->Intersects(source.WorldBounds())) return;
    out.push_back(std::move(source));
}

// Three indices make one triangle; anything less has no surface to build from.
bool HasTriangles(const std::shared_ptr<Mesh>& mesh) { return mesh && mesh->IndexCount() >= 3; }

Vector3 AbsScale(const Transform& t) {
    const Vector3 s = t.LossyScale();
    // Mirrored objects have negative scale factors, which would otherwise give negative sizes.
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

/// A box of world `size` around the collider's centre, turned with its object.
NavMeshBuildSource BoxAround(const Transform& t, const Vector3& localCenter, const Vector3& size, int area) {
    // The centre goes through the full transform, but the matrix has unit scale because `size` is
    // already in world units; using the object's matrix here would scale it twice.
    return NavMeshBuildSource::Box(size, Matrix4x4::TRS(t.TransformPoint(localCenter), t.Rotation(), Vector3::one),
                                   area);
}

}  // namespace

void NavSceneCollectors::RegisterOnce() {
    // The initialiser of a function-level static runs once, which is what makes later calls do
    // nothing.
    static const bool registered = [] {
        NavMeshSources::Register(std::string(kRenderMeshes), &CollectRenderMeshes);
        NavMeshSources::Register(std::string(kColliders), &CollectColliders);
        return true;
    }();
    (void)registered;
}

void NavSceneCollectors::CollectRenderMeshes(Scene& scene, const NavMeshCollectSettings& settings,
                                             std::vector<NavMeshBuildSource>& out) {
    if (settings.geometry != NavMeshCollectGeometry::RenderMeshes) return;
    for (const auto& object : scene.Objects()) {
        if (!NavMeshSources::Selects(settings, *object)) continue;
        const MeshRenderer* renderer = object->GetComponent<MeshRenderer>();
        const MeshFilter* filter = object->GetComponent<MeshFilter>();
        if (!renderer || !renderer->Enabled() || !filter || !HasTriangles(filter->mesh)) continue;
        Append(settings,
               NavMeshBuildSource::FromMesh(filter->mesh, object->transform.LocalToWorldMatrix(), settings.defaultArea),
               out);
    }
}

void NavSceneCollectors::CollectColliders(Scene& scene, const NavMeshCollectSettings& settings,
                                          std::vector<NavMeshBuildSource>& out) {
    if (settings.geometry != NavMeshCollectGeometry::PhysicsColliders) return;
    const int area = settings.defaultArea;
    for (const auto& object : scene.Objects()) {
        if (!NavMeshSources::Selects(settings, *object)) continue;
        const Transform& t = object->transform;
        for (const Collider* c : object->GetComponents<Collider>()) {
            if (!c->Enabled() || c->IsTrigger()) continue;
            if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
                const Vector3 size = box->Size();
                // Written as a negated test so that NaN sizes are rejected along with zero and
                // negative ones.
                if (!(size.x > 0 && size.y > 0 && size.z > 0)) continue;
                // Unlike spheres and capsules, the box keeps its local size and takes scale from
                // the full matrix.
                Append(settings,
                       NavMeshBuildSource::Box(size, t.LocalToWorldMatrix() * Matrix4x4::Translate(box->Center()), area),
                       out);
            } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
                const Vector3 s = AbsScale(t);
                // The largest axis scale sets the size, so the sphere stays round: radius 0.5
                // under scale (1, 2, 3) gives a diameter of 3.
                const float diameter = 2 * sphere->Radius() * std::max({s.x, s.y, s.z});
                if (!(diameter > 0)) continue;
                Append(settings, BoxAround(t, sphere->Center(), Vector3(diameter, diameter, diameter), area), out);
            } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(c)) {
                const Vector3 s = AbsScale(t);
                const int axis = std::clamp(capsule->Direction(), 0, 2);
                // The radius grows with the larger of the two scales across the capsule's axis,
                // while its height follows the scale along it.
                const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
                const float diameter = 2 * capsule->Radius() * across;
                if (!(diameter > 0)) continue;
                Vector3 size(diameter, diameter, diameter);
                // Height includes the round ends, so it cannot fall below the diameter. Along y,
                // radius 0.5 and height 2 under scale (1, 3, 2) give a box of (2, 6, 2).
                size[axis] = std::max(diameter, capsule->Height() * s[axis]);
                Append(settings, BoxAround(t, capsule->Center(), size, area), out);
            } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) {
                if (!HasTriangles(mesh->SharedMesh())) continue;
                Append(settings, NavMeshBuildSource::FromMesh(mesh->SharedMesh(), t.LocalToWorldMatrix(), area), out);
            }
        }
    }
}

}  // namespace engine
