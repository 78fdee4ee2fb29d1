/*
 * Computes a source's world box by transforming all eight local corners, since a rotation can make
 * any of them the extreme one.
 */
#include "engine/nav/NavMeshBuildSource.h"

namespace engine {

Bounds NavMeshBuildSource::WorldBounds() const {
    Bounds local;
    if (kind == NavMeshSourceKind::Box) {
        local = Bounds(Vector3::zero, size);
    } else {
        if (!mesh) return Bounds(transform.MultiplyPoint3x4(Vector3::zero), Vector3::zero);
        local = mesh->GetBounds();
    }
    const Vector3 lo = local.Min();
    const Vector3 hi = local.Max();
    Bounds out(transform.MultiplyPoint3x4(lo), Vector3::zero);
    // Corner 0 already seeded the box; bits 0, 1 and 2 pick high x, y and z.
    for (int i = 1; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(transform.MultiplyPoint3x4(corner));
    }
    return out;
}

}  // namespace engine
