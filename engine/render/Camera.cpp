/*
 * Turns one camera's pose and lens settings into matrices and converts points between world,
 * viewport and screen space. World points go through the view and projection matrices to the
 * viewport and then through PixelRect to pixels. The way back undoes the pixel rectangle and
 * unprojects from the lens settings directly, without inverting a matrix. Enabling and disabling
 * keep the camera in the shared ActiveList that Main searches.
 */
#include "engine/render/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"

namespace engine {

Camera::~Camera() { ActiveList<Camera>::Remove(slot); }
void Camera::OnEnable() { ActiveList<Camera>::Add(*this, slot); }
void Camera::OnDisable() { ActiveList<Camera>::Remove(slot); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (int i = 0; i < ActiveList<Camera>::Count(); ++i) {
        Camera* c = ActiveList<Camera>::At(i);
        if (!c->CompareTag("MainCamera")) continue;
        // Several tagged cameras: the one enabled first wins, whatever order the list is in.
        if (!best || c->slot.order < best->slot.order) best = c;
    }
    return best;
}

// A rect of (0.5, 0, 0.5, 1) on a 1920 by 1080 target gives (960, 0, 960, 1080), its right half.
Rect Camera::PixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->Width()) : static_cast<float>(Screen::Width());
    const float h = targetTexture ? static_cast<float>(targetTexture->Height()) : static_cast<float>(Screen::Height());
    return Rect(rect.x * w, rect.y * h, rect.width * w, rect.height * h);
}

float Camera::Aspect() const {
    if (aspectOverride > 0) return aspectOverride;
    const Rect r = PixelRect();
    // A rectangle without height falls back to 1, which avoids a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // The scale is fixed at one so that a scaled object doesn't stretch the view;
    // ViewportToWorldPoint leaves it out as well, which keeps the two directions inverse.
    return Matrix4x4::TRS(t.Position(), t.Rotation(), Vector3::one).Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize;
        // A half height of 5 at aspect 2 shows 20 by 10 metres.
        const float w = h * Aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::PerspectiveLH(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 view = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = ProjectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // A point with a clip w of zero would divide by zero, so a tiny value stands in. The returned
    // z is the view distance, which ViewportToWorldPoint needs to go back.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = PixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = PixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    // The view-space point at depth z whose projection is the viewport point.
    const float ndcX = v.x * 2.0f - 1.0f;
    const float ndcY = v.y * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        view = {ndcX * orthographicSize * Aspect(), ndcY * orthographicSize, v.z};
    } else {
        const float tanHalf = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        // With 60 degrees and aspect 1, the top edge at 10 m is tan(30°) * 10, about 5.77 m above
        // the axis.
        view = {ndcX * tanHalf * Aspect() * v.z, ndcY * tanHalf * v.z, v.z};
    }
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    // Unprojecting on both planes serves both projections: perspective rays spread out from the
    // eye, orthographic ones run parallel.
    const Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    const Vector3 farPoint = ViewportToWorldPoint({v.x, v.y, farClipPlane});
    return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Render() { Graphics::RenderCamera(*this); }

}  // namespace engine
