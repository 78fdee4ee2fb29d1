/*
 * Lists enabled canvases and fits a root screen canvas to the screen or to its camera's view.
 * UpdateRootRect sizes the rect in canvas units, which are pixels divided by ScaleFactor, then
 * scales the transform by the same factor so the rect covers those pixels again.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas::~Canvas() { ActiveList<Canvas>::Remove(slot); }
void Canvas::OnEnable() { ActiveList<Canvas>::Add(*this, slot); }
void Canvas::OnDisable() { ActiveList<Canvas>::Remove(slot); }

float Canvas::ScaleFactor() const {
    if (renderMode == CanvasRenderMode::WorldSpace) return 1.0f;
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    const float w = static_cast<float>(Screen::Width()) / std::max(referenceResolution.x, 1.0f);
    const float h = static_cast<float>(Screen::Height()) / std::max(referenceResolution.y, 1.0f);
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give 2^0 = 1, where
    // a plain average would give 1.25.
    return std::pow(2.0f, Mathf::Lerp(std::log2(w), std::log2(h), m));
}

Camera* Canvas::EventCamera() const {
    switch (renderMode) {
        case CanvasRenderMode::ScreenSpaceOverlay: return nullptr;
        case CanvasRenderMode::ScreenSpaceCamera: return worldCamera.Get();
        case CanvasRenderMode::WorldSpace: return worldCamera ? worldCamera.Get() : Camera::Main();
    }
    return nullptr;
}

bool Canvas::IsRootCanvas() const {
    // The search starts at the parent, since from here it would find this canvas itself.
    const Transform* p = GetTransform().Parent();
    return !p || !p->Owner().GetComponentInParent<Canvas>(true);
}

void Canvas::UpdateRootRect() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt || !IsRootCanvas()) return;
    Camera* cam = worldCamera.Get();
    if (renderMode == CanvasRenderMode::WorldSpace) return;
    const float s = ScaleFactor();
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    rt->anchorMin = rt->anchorMax = Vector2(0.5f, 0.5f);
    rt->pivot = Vector2(0.5f, 0.5f);
    rt->sizeDelta = Vector2(w / s, h / s);
    Transform& t = GetTransform();
    if (renderMode == CanvasRenderMode::ScreenSpaceCamera && cam) {
        const Transform& ct = cam->GetTransform();
        const Rect px = cam->PixelRect();
        // The camera may cover only part of the screen, so its own pixel size replaces the full
        // one.
        rt->sizeDelta = Vector2(px.width / s, px.height / s);
        // One canvas unit covers `s` pixels at the plane's distance.
        float worldPerPixel;
        // Divides the view height at the plane by its pixels: orthographicSize 5 over 1000 pixels
        // gives 0.01 world units each.
        if (cam->orthographic) worldPerPixel = 2.0f * cam->orthographicSize / std::max(px.height, 1.0f);
        else worldPerPixel = 2.0f * planeDistance * std::tan(cam->fieldOfView * 0.5f * kDeg2Rad) / std::max(px.height, 1.0f);
        const Vector3 center = cam->ViewportToWorldPoint({0.5f, 0.5f, planeDistance});
        t.SetPositionAndRotation(center, ct.Rotation());
        const float k = worldPerPixel * s;
        t.SetLocalScale({k, k, k});
    } else {
        // Overlay world units are pixels, so with a centred pivot a 1280x576 screen puts the
        // canvas at (640, 288).
        t.SetPositionAndRotation({w * 0.5f, h * 0.5f, 0}, Quaternion::identity);
        t.SetLocalScale({s, s, s});
    }
    rt->Layout();
}

}  // namespace engine
