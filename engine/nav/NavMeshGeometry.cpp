/*
 * Flattens build sources into one world-space triangle soup. Append sends each vertex through the
 * source's transform while growing the bounds, then adds indices and area ids, so repeated calls
 * accumulate into the same arrays.
 */
#include "engine/nav/NavMeshGeometry.h"

#include <algorithm>

#include "engine/nav/NavMesh.h"

namespace engine {

unsigned char BuildAreaId(int area) {
    if (area == NavMesh::kNotWalkable) return 0;
    // Out-of-range areas are clamped before the shift by one, so a value clamped to 0 gives id 1
    // and never the blocking id 0.
    return static_cast<unsigned char>(std::clamp(area, 0, NavMesh::kAreaCount - 1) + 1);
}

void NavMeshGeometry::Append(const NavMeshBuildSource& source) {
    // Taken before any vertex is pushed: the source's own indices start at 0 and need this offset
    // in the shared array.
    const int base = VertexCount();
    const unsigned char areaId = BuildAreaId(source.area);
    auto push = [&](const Vector3& local) {
        const Vector3 w = source.transform.MultiplyPoint3x4(local);
        // The first vertex starts the box afresh, so whatever `bounds` held while empty cannot
        // widen it.
        if (vertices.empty())
            bounds = Bounds(w, Vector3::zero);
        else
            bounds.Encapsulate(w);
        vertices.insert(vertices.end(), {w.x, w.y, w.z});
    };
    if (source.kind == NavMeshSourceKind::Box) {
        const Vector3 h = source.size * 0.5f;
        // Corner 5 (binary 101), for example, is +x, -y, +z.
        for (int i = 0; i < 8; ++i) push({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
        // Corner i has bit 0 = +x, bit 1 = +y, bit 2 = +z. Faces wind so Cross(b - a, c - a) points outward.
        static constexpr int kFaces[6][4] = {
            {2, 6, 7, 3},  // +y
            {0, 1, 5, 4},  // -y
            {1, 3, 7, 5},  // +x
            {0, 4, 6, 2},  // -x
            {4, 5, 7, 6},  // +z
            {0, 2, 3, 1},  // -z
        };
        for (const auto& f : kFaces) {
            // Each quad splits along its first-to-third diagonal: {2, 6, 7, 3} gives 2-6-7 and
            // 2-7-3, both keeping the face's winding.
            triangles.insert(triangles.end(), {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
            areas.insert(areas.end(), {areaId, areaId});
        }
        return;
    }
    if (!source.mesh) return;
    const auto& verts = source.mesh->Vertices();
    const auto& idx = source.mesh->Indices();
    vertices.reserve(vertices.size() + verts.size() * 3);
    for (const Vector3& v : verts) push(v);
    // Drops an incomplete last triangle: 10 indices give 9.
    const size_t count = idx.size() - idx.size() % 3;
    for (size_t i = 0; i < count; i += 3) {
        const uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
        // Skipping the whole triangle, area included, keeps `areas` at one entry per triangle.
        if (a >= verts.size() || b >= verts.size() || c >= verts.size()) continue;
        triangles.insert(triangles.end(), {base + static_cast<int>(a), base + static_cast<int>(b), base + static_cast<int>(c)});
        areas.push_back(areaId);
    }
}

}  // namespace engine
