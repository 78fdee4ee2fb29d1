/*
 * Turns one voxel model into a coloured triangle mesh. Voxels are first spread into a dense grid,
 * so that a cell's six neighbours can be looked up directly. A pass over the grid then emits a
 * quad wherever a filled cell borders an empty one. The arrays gathered on the way are handed to
 * the mesh in one step at the end.
 */
#include "content/VoxModelMesh.h"

#include <vector>

namespace content {

using namespace engine;

std::shared_ptr<Mesh> VoxModelMesh(const VoxFile& file, int index, float voxelSize) {
    if (index < 0 || index >= static_cast<int>(file.models.size())) return nullptr;
    const VoxModel& m = file.models[index];
    // The file is z up; the world is y up: file (x, y, z) is world (x, z, y), which also turns the file's
    // right-handed axes into the world's left-handed ones.
    const int sx = m.sizeX, sy = m.sizeZ, sz = m.sizeY;
    std::vector<uint8_t> cells(static_cast<size_t>(sx) * sy * sz, 0);
    auto at = [&](int x, int y, int z) -> uint8_t {
        // Outside the grid counts as empty, so faces on the model's border are emitted without a
        // special case.
        if (x < 0 || y < 0 || z < 0 || x >= sx || y >= sy || z >= sz) return 0;
        return cells[(static_cast<size_t>(y) * sz + z) * sx + x];
    };
    // The file's z picks the layer and its y the row, matching the index in `at`: with sx = 2 and
    // sz = 3, file voxel (1, 2, 0) lands in cell (0 * 3 + 2) * 2 + 1 = 5. When two voxels share a
    // cell, the later one wins.
    for (const VoxVoxel& v : m.voxels) cells[(static_cast<size_t>(v.z) * sz + v.y) * sx + v.x] = v.colorIndex;

    MeshData d;
    // Counted in cells and scaled with the centre below: for sx = 4 and 0.5 m voxels, the first
    // centre is at x = (-2 + 0.5) * 0.5 = -0.75.
    const Vector3 origin(-sx * 0.5f, 0, -sz * 0.5f);
    const Vector3 normals[6] = {Vector3::right, Vector3::left, Vector3::up, Vector3::down, Vector3::forward, Vector3::back};
    for (int y = 0; y < sy; ++y)
        for (int z = 0; z < sz; ++z)
            for (int x = 0; x < sx; ++x) {
                const uint8_t c = at(x, y, z);
                if (!c) continue;
                const VoxColor vc = file.ColorOf(c);
                const Color color(vc.r / 255.0f, vc.g / 255.0f, vc.b / 255.0f, 1.0f);
                const Vector3 centre = (origin + Vector3(x + 0.5f, y + 0.5f, z + 0.5f)) * voxelSize;
                for (const Vector3& n : normals) {
                    if (at(x + static_cast<int>(n.x), y + static_cast<int>(n.y), z + static_cast<int>(n.z))) continue;
                    // Two axes spanning the face; the winding is chosen so Cross(b - a, c - a) points along n.
                    const Vector3 u = std::abs(n.y) > 0.5f ? Vector3::right : Vector3::up;
                    const Vector3 w = Vector3::Cross(n, u);
                    const float h = voxelSize * 0.5f;
                    const Vector3 c0 = centre + n * h;
                    const uint32_t base = static_cast<uint32_t>(d.vertices.size());
                    // Faces share no vertices, because each needs its own normal and colour at the
                    // corners.
                    d.vertices.insert(d.vertices.end(), {c0 - u * h - w * h, c0 + u * h - w * h, c0 + u * h + w * h, c0 - u * h + w * h});
                    for (int k = 0; k < 4; ++k) {
                        d.normals.push_back(n);
                        d.colors.push_back(color);
                    }
                    const Vector3 fn = Vector3::Cross(d.vertices[base + 1] - d.vertices[base], d.vertices[base + 2] - d.vertices[base]);
                    if (Vector3::Dot(fn, n) > 0) d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                    else d.indices.insert(d.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
                }
            }
    // 16383 faces give 65532 vertices and keep 16-bit indices; one more face gives 65536 and
    // switches to 32-bit.
    d.indexFormat = d.vertices.size() > 65535 ? IndexFormat::UInt32 : IndexFormat::UInt16;
    d.bounds = Bounds(Vector3(0, sy * voxelSize * 0.5f, 0), Vector3(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz)) * voxelSize);
    auto mesh = std::make_shared<Mesh>("VoxModel");
    if (!mesh->Apply(std::move(d))) return nullptr;
    return mesh;
}

}  // namespace content
