#pragma once
// A camera: a perspective (or orthographic) view from its object's pose, looking along the object's forward
// axis (+Z) with +Y up, drawn into its viewport rectangle of the screen or of its target texture. Cameras draw
// in order of depth (lower first). Screen points are in pixels with (0, 0) at the bottom left; viewport points
// are 0..1 over the camera's rectangle; the z of a screen or viewport point is the distance in metres in front
// of the camera along its forward axis.
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/ActiveList.h"
#include "engine/render/RenderTexture.h"

namespace engine {

/// What a camera clears before drawing.
enum class CameraClearFlags {
    Skybox,      ///< drawn as the solid background colour (no sky boxes yet)
    SolidColor,  ///< colour and depth
    Depth,       ///< depth only
    Nothing,
};

class Camera : public Behaviour<Camera> {
public:
    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    float fieldOfView = 60.0f;      ///< vertical, degrees
    float nearClipPlane = 0.3f;     ///< metres
    float farClipPlane = 1000.0f;   ///< metres
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height, metres
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;                       ///< drawing order, lower first
    uint32_t cullingMask = Layers::kAll;      ///< layers drawn
    Rect rect{0, 0, 1, 1};                    ///< viewport, 0..1 of the target
    std::shared_ptr<RenderTexture> targetTexture;  ///< none draws to the screen

    /// Width over height: the pixel rectangle's unless set.
    float Aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    void ResetAspect() { aspectOverride = 0; }
    /// The viewport in pixels of the target.
    Rect PixelRect() const;
    int PixelWidth() const { return static_cast<int>(PixelRect().width); }
    int PixelHeight() const { return static_cast<int>(PixelRect().height); }

    /// World to view space (x right, y up, +z forward, metres; the object's scale is ignored).
    Matrix4x4 WorldToCameraMatrix() const;
    /// View to clip space (GL clip z in -1..1).
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// The world point at screen (x, y) and `z` metres in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// The ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen.x, screen.y, 0)); }
    /// The ray through a viewport point: (0.5, 0.5) is the centre of the view.
    Ray ViewportPointToRay(Vector3 viewport) const;

    /// Draws this camera now, into its target (used to render previews on demand).
    void Render();

    /// The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* Main();
    /// Enabled cameras, in no particular order.
    static int AllCamerasCount() { return ActiveList<Camera>::Count(); }
    static Camera* AllCameras(int index) { return ActiveList<Camera>::At(index); }

    void OnEnable() override;
    void OnDisable() override;

    ListSlot slot;  ///< place in ActiveList<Camera>

private:
    float aspectOverride = 0;  // 0: follow the pixel rectangle
};

}  // namespace engine
