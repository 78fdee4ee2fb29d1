#pragma once
// An axis-aligned 2-D rectangle: position of the minimum corner and size (screen and UI space).

#include <string>

#include "engine/math/Vector2.h"

namespace engine {

/// A rectangle from (x, y) with `width` and `height`. Contains is half-open: [xMin, xMax) x [yMin, yMax).
struct Rect {
    float x = 0.0f;       ///< minimum corner x
    float y = 0.0f;       ///< minimum corner y
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float w, float h) : x(xValue), y(yValue), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    /// The rectangle spanning the two corners.
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Moves the rectangle so its centre is `c`, keeping the size.
    constexpr void SetCenter(Vector2 c) { x = c.x - width * 0.5f; y = c.y - height * 0.5f; }
    /// Moves the minimum x edge, keeping the maximum one.
    constexpr void SetXMin(float v) { width += x - v; x = v; }
    /// Moves the minimum y edge, keeping the maximum one.
    constexpr void SetYMin(float v) { height += y - v; y = v; }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }

    /// True when `p` is inside: [xMin, xMax) x [yMin, yMax).
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    /// True when the two rectangles share area (touching edges do not overlap).
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > x && o.x < XMax() && o.YMax() > y && o.y < YMax();
    }
    /// The point with coordinates 0..1 inside the rectangle mapped to a position.
    static constexpr Vector2 NormalizedToPoint(const Rect& r, Vector2 n) {
        return {r.x + r.width * n.x, r.y + r.height * n.y};
    }
    /// A position mapped to 0..1 coordinates inside the rectangle (clamped).
    static constexpr Vector2 PointToNormalized(const Rect& r, Vector2 p) {
        return {Mathf::InverseLerp(r.x, r.XMax(), p.x), Mathf::InverseLerp(r.y, r.YMax(), p.y)};
    }

    constexpr bool operator==(const Rect&) const = default;
};

/// "(x:0.00, y:0.00, width:1.00, height:1.00)".
std::string ToString(const Rect& r);

}  // namespace engine
