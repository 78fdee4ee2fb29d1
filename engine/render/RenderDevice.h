#pragma once
// The device interface under Graphics: the GL 3.3 device and the null device. Internal to engine/render.
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GraphicsSettings.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

/// Per-view shader inputs.
struct ViewConstants {
    Matrix4x4 viewProjection = Matrix4x4::identity;
    Vector3 lightDirection{0, -1, 0};  ///< the way the light travels, unit, world space
    Color lightColor = Color::black;   ///< colour x intensity of the directional light
    Color ambient{0.4f, 0.4f, 0.4f, 1};
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    [[nodiscard]] virtual bool Open(const GraphicsSettings& settings) = 0;
    virtual std::string Name() const = 0;
    virtual bool IsGpu() const = 0;
    /// Starts a frame; returns the drawable size (the window may have been resized).
    virtual void BeginFrame(int& width, int& height) = 0;
    /// Directs drawing at `target` (none: the screen buffer) inside `viewport` pixels, clearing as asked.
    virtual void SetTarget(const std::shared_ptr<RenderTexture>& target, const Rect& viewport, bool clearColor,
                           bool clearDepth, Color clear) = 0;
    virtual void SetView(const ViewConstants& view) = 0;
    virtual void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Material& material, const Matrix4x4& model) = 0;
    /// Draws a list; `depthTest` for geometry in the scene (sprites, lines, particles), off for the UI.
    virtual void DrawList(const engine::DrawList& list, bool depthTest) = 0;
    virtual void ReadPixels(RenderTexture* target, int x, int y, int w, int h, std::vector<Color32>& out) = 0;
    virtual void ReleaseTarget(uint64_t id) = 0;
    /// Shows the frame and drops GPU copies of deleted assets.
    virtual void EndFrame() = 0;
    FrameStats stats;
};

/// The GL 3.3 core device over SDL and libepoxy.
std::unique_ptr<RenderDevice> MakeGlDevice();
/// The device that draws nothing.
std::unique_ptr<RenderDevice> MakeNullDevice();

}  // namespace engine
