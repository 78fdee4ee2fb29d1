/*
 * Gathers vertices and indices into shared arrays and splits the indices into commands, a new one
 * starting only when texture, material or clipping changes. Begin picks the command, AddVertex and
 * AddTriangle fill it, and AddQuad does all three.
 */
#include "engine/render/DrawList.h"

namespace engine {

void DrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
}

void DrawList::Begin(const std::shared_ptr<Texture2D>& texture, const std::shared_ptr<Material>& material,
                     const Rect* clipRect) {
    if (!commands.empty()) {
        const DrawCommand& last = commands.back();
        const bool sameClip = clipRect ? (last.clip && last.clipRect == *clipRect) : !last.clip;
        // Only the last command can be continued: joining an earlier one would change the drawing
        // order.
        if (last.texture == texture && last.material == material && sameClip) return;
    }
    DrawCommand c;
    c.texture = texture;
    c.material = material;
    c.firstIndex = static_cast<uint32_t>(indices.size());
    c.clip = clipRect != nullptr;
    if (clipRect) c.clipRect = *clipRect;
    commands.push_back(std::move(c));
}

uint32_t DrawList::AddVertex(const DrawVertex& v) {
    vertices.push_back(v);
    return static_cast<uint32_t>(vertices.size() - 1);
}

void DrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
    // The triangle counts toward the newest command, so Begin must have run since the last Clear.
    commands.back().indexCount += 3;
}

void DrawList::AddQuad(const Vector3 (&corners)[4], Vector2 uvMin, Vector2 uvMax, Color32 color,
                       const std::shared_ptr<Texture2D>& texture, const std::shared_ptr<Material>& material,
                       const Rect* clipRect) {
    Begin(texture, material, clipRect);
    const uint32_t a = AddVertex({corners[0], {uvMin.x, uvMin.y}, color});
    const uint32_t b = AddVertex({corners[1], {uvMin.x, uvMax.y}, color});
    const uint32_t c = AddVertex({corners[2], {uvMax.x, uvMax.y}, color});
    const uint32_t d = AddVertex({corners[3], {uvMax.x, uvMin.y}, color});
    // Both triangles share the diagonal from bottom-left to top-right, so four vertices serve six
    // indices.
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

}  // namespace engine
