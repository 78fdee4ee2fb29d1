/*
 * Lists enabled mesh renderers and computes their world bounds from the sibling MeshFilter's mesh
 * and the object's transform.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

MeshRenderer::~MeshRenderer() { ActiveList<MeshRenderer>::Remove(slot); }

void MeshRenderer::OnEnable() { ActiveList<MeshRenderer>::Add(*this, slot); }
void MeshRenderer::OnDisable() { ActiveList<MeshRenderer>::Remove(slot); }

MeshFilter* MeshRenderer::Filter() const {
    MeshFilter* f = filter->Get();
    if (!f) {
        // A failed lookup is not remembered, so a filter added later is found by the next call.
        f = GetComponent<MeshFilter>();
        *filter = Ref<MeshFilter>(f);
    }
    return f;
}

Bounds MeshRenderer::WorldBounds() const {
    MeshFilter* f = Filter();
    const Matrix4x4 m = GetTransform().LocalToWorldMatrix();
    if (!f || !f->mesh) return Bounds(m.GetPosition(), Vector3::zero);
    const Bounds local = f->mesh->GetBounds();
    // The box of the eight transformed corners: centre moves, extents add up per axis.
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    const Vector3 e = local.extents;
    // Absolute values stop rotation from cancelling extents: a quarter turn about Y takes (1, 2,
    // 3) to (3, 2, 1). Bounds takes a full size, hence the doubling.
    Vector3 ext;
    for (int row = 0; row < 3; ++row)
        ext[row] = std::abs(m(row, 0)) * e.x + std::abs(m(row, 1)) * e.y + std::abs(m(row, 2)) * e.z;
    return Bounds(c, ext * 2.0f);
}

}  // namespace engine
