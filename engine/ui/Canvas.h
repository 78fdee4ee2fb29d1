#pragma once
// The root of a UI tree. Every UI element below it has a RectTransform; the canvas's own RectTransform is sized
// and placed by the canvas:
//   ScreenSpaceOverlay  covers the screen, drawn after all cameras; one unit is `ScaleFactor()` pixels.
//   ScreenSpaceCamera   covers the view of `worldCamera`, `planeDistance` metres in front of it, drawn in that
//                       camera's pass (without a camera it behaves as an overlay).
//   WorldSpace          an ordinary object in the world, drawn by every camera that sees its layer; pointer
//                       events use `worldCamera` or the main camera.
// With ScaleMode::ScaleWithScreenSize the scale factor follows the screen against `referenceResolution`,
// matching width (0) or height (1) or in between (the logarithmic blend). Canvases draw and take pointer
// hits in order of `sortingOrder` (higher on top); within a canvas later siblings lie over earlier ones.
// A canvas below another canvas is part of that canvas.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Camera.h"

namespace engine {

/// Where a canvas draws.
enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
/// How a screen canvas's units relate to pixels.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Behaviour<Canvas> {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;        ///< camera of a ScreenSpaceCamera or WorldSpace canvas
    float planeDistance = 100.0f;   ///< metres in front of the camera (ScreenSpaceCamera)
    int sortingOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                   ///< pixels per unit with ConstantPixelSize
    Vector2 referenceResolution{1280, 576};     ///< with ScaleWithScreenSize
    float matchWidthOrHeight = 0.0f;            ///< 0 width .. 1 height

    /// Pixels per canvas unit on screen (1 for world-space canvases).
    float ScaleFactor() const;
    /// The camera that pointer events on this canvas go through (nullptr for overlays).
    Camera* EventCamera() const;
    /// True when no canvas sits above this one.
    bool IsRootCanvas() const;
    /// Sizes and places the canvas's RectTransform for the current screen (the event system does this).
    void UpdateRootRect();

    void OnEnable() override;
    void OnDisable() override;

    ListSlot slot;  ///< place in ActiveList<Canvas>
};

}  // namespace engine
