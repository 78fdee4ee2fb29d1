/*
 * Finds where a screen point meets the plane of a rectangle by casting a ray. The world-point
 * conversion does the ray work, the local-point one carries the hit into the rectangle's own
 * space, and the containment test compares it with the edges. A ray that misses the plane returns
 * false through all three and leaves the output points unset.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
    // Without a camera the ray starts far back on z, so that the plane lies ahead of it and passes
    // the distance check.
    const Ray ray = camera ? camera->ScreenPointToRay(screen) : Ray({screen.x, screen.y, -100000.0f}, Vector3::forward);
    const Transform& t = rect.GetTransform();
    const Vector3 normal = t.Rotation() * Vector3::back;
    const float denom = Vector3::Dot(normal, ray.direction);
    if (std::abs(denom) < 1e-8f) return false;
    // The normal's sign cancels in the division, so a rectangle seen from behind is hit too.
    const float dist = Vector3::Dot(normal, t.Position() - ray.origin) / denom;
    if (dist < 0) return false;
    world = ray.GetPoint(dist);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    // Undoes rotation and scale, so callers can compare with an upright rectangle.
    const Vector3 p = rect.GetTransform().InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    const Rect r = rect.GetRect();
    // Inclusive edges: a press on the last pixel row of a widget counts.
    return local.x >= r.XMin() && local.x <= r.XMax() && local.y >= r.YMin() && local.y <= r.YMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine
