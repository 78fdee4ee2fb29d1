#pragma once
// A mesh asset: positions, normals, vertex colours, uvs and triangle indices (16- or 32-bit), with bounds.
// Meshes are shared assets held by std::shared_ptr: mesh holders, renderers and mesh colliders share one mesh,
// and copying a component keeps pointing at the same mesh. Every change bumps `Version()` so the renderer and
// the physics layer know to re-upload or re-bake.
//
// `MeshData` is the writable form filled on a worker thread; `Mesh::Apply` takes it over on the main thread.
// Threading: a Mesh is main-thread only; a MeshData belongs to whichever thread holds it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Width of the index buffer.
enum class IndexFormat { UInt16, UInt32 };

/// Mesh contents built off the main thread.
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;  ///< triangles, three per face
    IndexFormat indexFormat = IndexFormat::UInt16;
    Bounds bounds;                   ///< set explicitly by the writer
    void Clear() {
        vertices.clear();
        normals.clear();
        colors.clear();
        uvs.clear();
        indices.clear();
    }
};

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string meshName);

    std::string name;

    /// Unique id of this mesh asset (stable for its lifetime; used to key baked collision data).
    uint64_t Id() const { return id; }
    /// Grows with every change of the contents.
    uint64_t Version() const { return version; }

    const std::vector<Vector3>& Vertices() const { return data.vertices; }
    const std::vector<Vector3>& Normals() const { return data.normals; }
    const std::vector<Color>& Colors() const { return data.colors; }
    const std::vector<Vector2>& Uvs() const { return data.uvs; }
    const std::vector<uint32_t>& Indices() const { return data.indices; }
    int VertexCount() const { return static_cast<int>(data.vertices.size()); }
    int IndexCount() const { return static_cast<int>(data.indices.size()); }

    void SetVertices(std::vector<Vector3> v);
    void SetNormals(std::vector<Vector3> n);
    void SetColors(std::vector<Color> c);
    void SetUvs(std::vector<Vector2> uv);
    /// Sets the triangles. With a 16-bit format an index above 65535 is refused (logged, nothing set): it would
    /// wrap and join unrelated vertices.
    bool SetTriangles(std::vector<uint32_t> indices);
    IndexFormat GetIndexFormat() const { return data.indexFormat; }
    void SetIndexFormat(IndexFormat f);

    /// Takes over worker-built contents (main thread). The same 16-bit rule applies.
    bool Apply(MeshData&& built);

    void RecalculateBounds();
    /// Per-vertex average of the face normals around each vertex.
    void RecalculateNormals();
    Bounds GetBounds() const { return data.bounds; }
    void SetBounds(const Bounds& b) { data.bounds = b; ++version; }
    void Clear();

    /// A unit cube centred on the origin: 24 vertices (4 per face, flat normals), 36 indices.
    static std::shared_ptr<Mesh> Cube();

private:
    uint64_t id;
    uint64_t version = 1;
    MeshData data;
};

}  // namespace engine
