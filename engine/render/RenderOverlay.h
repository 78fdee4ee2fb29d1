#pragma once
// Something drawn on top of the scene by the renderer (the UI toolkit's canvases): after each camera's scene
// pass (world-space and camera canvases, in that camera's view) and once over the whole screen at the end.
// Threading: main thread only; called during Graphics' render step.

namespace engine {

class Camera;
class DrawList;

class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    /// Adds what belongs to `camera`'s view; the list's matrix is already the camera's view-projection.
    virtual void DrawForCamera(const Camera& /*camera*/, DrawList& /*list*/) {}
    /// Adds what covers the screen; the list's matrix maps screen pixels (y up) to clip space.
    virtual void DrawForScreen(DrawList& /*list*/) {}
};

}  // namespace engine
