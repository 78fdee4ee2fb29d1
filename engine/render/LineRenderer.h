#pragma once
// A line through a list of points, drawn as a strip facing the camera, its width and colour interpolated from
// start to end. No points (or one) draws nothing. Without a material it draws unlit and alpha blended.
// Threading: main thread only.

#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Behaviour<LineRenderer, Renderer> {
public:
    LineRenderer() = default;
    LineRenderer(const LineRenderer&) = default;
    ~LineRenderer() override;

    float startWidth = 0.1f;  ///< metres
    float endWidth = 0.1f;    ///< metres
    Color startColor = Color::white;
    Color endColor = Color::white;
    bool useWorldSpace = true;  ///< points are world positions, else local to the object
    bool loop = false;          ///< joins the last point to the first

    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Resizes the point list (new points at the origin); 0 hides the line.
    void SetPositionCount(int count);
    /// The point at `index`; the origin when out of range.
    Vector3 GetPosition(int index) const;
    /// Sets one point (ignored out of range).
    void SetPosition(int index, Vector3 position);
    /// Replaces all points (the count follows).
    void SetPositions(std::span<const Vector3> points);
    const std::vector<Vector3>& Positions() const { return positions; }

    void OnEnable() override;
    void OnDisable() override;

    ListSlot slot;  ///< place in ActiveList<LineRenderer>

private:
    std::vector<Vector3> positions;
};

}  // namespace engine
