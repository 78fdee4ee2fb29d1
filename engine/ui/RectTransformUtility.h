#pragma once
// Conversions between screen pixels and UI rectangles. `camera` is the canvas's event camera: nullptr for
// overlay canvases, whose world units are screen pixels.
// Threading: main thread only.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    /// The point of `rect`'s plane under `screen`, in its local units (relative to its pivot). False when the
    /// plane is parallel to the view ray or behind the camera.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                   Vector2& local);
    /// The world point of `rect`'s plane under `screen`.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen, const Camera* camera,
                                                   Vector3& world);
    /// True when `screen` falls inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera);
    /// Pixels of a world point (x, y of the camera's screen point; the point itself for overlays).
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
};

}  // namespace engine
