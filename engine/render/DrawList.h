#pragma once
// Triangles built on the CPU (UI widgets, sprites, lines, particles) with one view-projection matrix, drawn
// unlit and alpha blended in command order, without depth testing. Lists are reused frame to frame, so building
// one allocates nothing after warm-up.
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/DrawVertex.h"

namespace engine {

class DrawList {
public:
    Matrix4x4 viewProjection = Matrix4x4::identity;  ///< list space to clip space
    std::vector<DrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand> commands;

    /// Empties the list, keeping its capacity.
    void Clear();
    /// Adds a quad with corners in order bottom-left, top-left, top-right, bottom-right. Joins the last command
    /// when texture, material and clipping match.
    void AddQuad(const Vector3 (&corners)[4], Vector2 uvMin, Vector2 uvMax, Color32 color,
                 const std::shared_ptr<Texture2D>& texture, const std::shared_ptr<Material>& material = nullptr,
                 const Rect* clipRect = nullptr);
    /// Starts (or continues) a command for triangles added with AddVertex/AddTriangle.
    void Begin(const std::shared_ptr<Texture2D>& texture, const std::shared_ptr<Material>& material = nullptr,
               const Rect* clipRect = nullptr);
    /// Adds a vertex to the current command; returns its index.
    uint32_t AddVertex(const DrawVertex& v);
    /// Adds one triangle of vertices added before.
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    bool Empty() const { return indices.empty(); }
};

}  // namespace engine
