/*
 * Holds the points of a line and lists the component while it is enabled, with index checks that
 * turn out-of-range reads and writes into no-ops.
 */
#include "engine/render/LineRenderer.h"

namespace engine {

LineRenderer::~LineRenderer() { ActiveList<LineRenderer>::Remove(slot); }
void LineRenderer::OnEnable() { ActiveList<LineRenderer>::Add(*this, slot); }
void LineRenderer::OnDisable() { ActiveList<LineRenderer>::Remove(slot); }

// A negative count becomes 0, as the cast to size_t would otherwise request an enormous vector.
void LineRenderer::SetPositionCount(int count) { positions.resize(count > 0 ? static_cast<size_t>(count) : 0); }

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? positions[index] : Vector3::zero;
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < PositionCount()) positions[index] = position;
}

void LineRenderer::SetPositions(std::span<const Vector3> points) { positions.assign(points.begin(), points.end()); }

}  // namespace engine
