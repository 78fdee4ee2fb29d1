/*
 * Holds a mesh's arrays in one MeshData and raises a version counter with each accepted change.
 * The setters replace a whole array at a time, while Apply swaps in a complete set built
 * elsewhere. SetTriangles and Apply share one index range check, and a refused call leaves
 * contents and version as they were. Normals and bounds do not follow the vertices by themselves;
 * the caller recalculates them after changing the geometry, as Cube does for its bounds.
 */
#include "engine/core/Mesh.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Incremented before use, so ids start at 1, and the atomic step keeps them distinct even when
// constructors run concurrently.
std::atomic<uint64_t> nextMeshId{0};

// Indices are stored as 32-bit values in either format, so this only tests the range: 65535 passes
// as UInt16, 65536 does not.
bool IndicesFit(const std::vector<uint32_t>& indices, IndexFormat format) {
    if (format == IndexFormat::UInt32) return true;
    for (uint32_t i : indices)
        if (i > 0xffffu) return false;
    return true;
}
}  // namespace

Mesh::Mesh() : id(++nextMeshId) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id(++nextMeshId) {}

void Mesh::SetVertices(std::vector<Vector3> v) {
    data.vertices = std::move(v);
    ++version;
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    data.normals = std::move(n);
    ++version;
}
void Mesh::SetColors(std::vector<Color> c) {
    data.colors = std::move(c);
    ++version;
}
void Mesh::SetUvs(std::vector<Vector2> uv) {
    data.uvs = std::move(uv);
    ++version;
}

bool Mesh::SetTriangles(std::vector<uint32_t> indices) {
    if (!IndicesFit(indices, data.indexFormat)) {
        Log::Error("Mesh '{0}': index above 65535 in a 16-bit index buffer; triangles not set", name);
        return false;
    }
    data.indices = std::move(indices);
    ++version;
    return true;
}

void Mesh::SetIndexFormat(IndexFormat f) {
    data.indexFormat = f;
    ++version;
}

// The check uses the format that came with the new contents, not the mesh's current one. Nothing
// is moved until it passes, so after a refusal the caller's data is still intact. The bounds are
// taken over as built and not recomputed.
bool Mesh::Apply(MeshData&& built) {
    if (!IndicesFit(built.indices, built.indexFormat)) {
        Log::Error("Mesh '{0}': index above 65535 in a 16-bit index buffer; mesh not applied", name);
        return false;
    }
    data = std::move(built);
    ++version;
    return true;
}

void Mesh::RecalculateBounds() {
    if (data.vertices.empty()) {
        data.bounds = Bounds(Vector3::zero, Vector3::zero);
    } else {
        // Starting from a real vertex rather than zero keeps the origin out of the box: x values 5
        // to 7 give 5..7, not 0..7.
        Vector3 lo = data.vertices[0], hi = data.vertices[0];
        for (const Vector3& v : data.vertices) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        data.bounds.SetMinMax(lo, hi);
    }
    ++version;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(data.vertices.size(), Vector3::zero);
    // An incomplete triangle at the end is ignored: with 7 indices the loop runs for t = 0 and 3
    // and stops at 6.
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        uint32_t a = data.indices[t], b = data.indices[t + 1], c = data.indices[t + 2];
        // A triangle that names a missing vertex is skipped whole, since the vertices and the sums
        // have the same length.
        if (a >= n.size() || b >= n.size() || c >= n.size()) continue;
        // Left-handed, clockwise front faces.
        Vector3 face = Vector3::Cross(data.vertices[b] - data.vertices[a], data.vertices[c] - data.vertices[a]);
        // The cross product is left unnormalized, so its length is twice the triangle's area and
        // larger faces weigh more in the result.
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (Vector3& v : n) v = v.Normalized();
    data.normals = std::move(n);
    ++version;
}

void Mesh::Clear() {
    data.Clear();
    // MeshData::Clear empties only the arrays, so the bounds are reset here. The index format is
    // kept.
    data.bounds = Bounds(Vector3::zero, Vector3::zero);
    ++version;
}

std::shared_ptr<Mesh> Mesh::Cube() {
    auto m = std::make_shared<Mesh>("Cube");
    std::vector<Vector3> v;
    std::vector<Vector3> nrm;
    std::vector<Vector2> uv;
    std::vector<uint32_t> idx;
    const Vector3 axes[6] = {Vector3::right, Vector3::left, Vector3::up, Vector3::down, Vector3::forward, Vector3::back};
    for (const Vector3& n : axes) {
        // Two axes spanning the face, chosen so (u x w) points along n... for a clockwise (left-handed) winding.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3::right : Vector3::up;
        // The up and down faces take right as u because up would be parallel to n and make this
        // product zero.
        Vector3 w = Vector3::Cross(n, u);
        // Faces share no vertices, because each corner needs its own face's normal; base runs 0,
        // 4, 8 up to 20.
        uint32_t base = static_cast<uint32_t>(v.size());
        Vector3 c = n * 0.5f;
        v.push_back(c - u * 0.5f - w * 0.5f);
        v.push_back(c + u * 0.5f - w * 0.5f);
        v.push_back(c + u * 0.5f + w * 0.5f);
        v.push_back(c - u * 0.5f + w * 0.5f);
        for (int k = 0; k < 4; ++k) nrm.push_back(n);
        uv.insert(uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
        // Orient each triangle so its face normal (Cross(b-a, c-a)) matches n.
        Vector3 fn = Vector3::Cross(v[base + 1] - v[base], v[base + 2] - v[base]);
        if (Vector3::Dot(fn, n) > 0)
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        else
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(nrm));
    m->SetUvs(std::move(uv));
    // The highest index is 23 (base 20 plus 3), so the default 16-bit format accepts the list.
    m->SetTriangles(std::move(idx));
    m->RecalculateBounds();
    return m;
}

}  // namespace engine
