#pragma once
// The renderer. `Init` opens the window (or the offscreen surface) and the GL 3.3 core context, or a null
// device, and plugs into the frame loop: at the render step every enabled camera draws, in order of depth, the
// enabled mesh, sprite, line and particle renderers of the loaded scenes, then the overlays (UI) on top, and the
// frame is shown. The scene is drawn into an offscreen colour buffer of the screen's size, which is what
// screenshots and screen read-backs see; a visible window gets a copy of it.
// Conventions: the world is left-handed, Y up; triangles are clockwise seen from the front. The projection
// matrices already give GL clip space, so only the winding (front faces clockwise) is set for GL.
// Threading: main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color32.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GraphicsSettings.h"

namespace engine {

class Camera;
class RenderOverlay;
class RenderTexture;
class Texture2D;

class Graphics {
public:
    /// Opens the display and device and registers the render hook. False (logged) when no GL context could be
    /// made; a null device always opens. Calling it again first shuts the previous device down.
    [[nodiscard]] static bool Init(const GraphicsSettings& settings);
    /// Closes the device and the window and unregisters the hook.
    static void Shutdown();
    static bool IsInitialized();
    /// True with a real GL device.
    static bool HasGpu();
    /// The GL renderer string ("llvmpipe (LLVM 15.0.6, 256 bits)"), or "null".
    static std::string RendererName();

    /// Draws every camera and the overlays and shows the frame (the render hook calls this).
    static void RenderFrame();
    /// Draws one camera now, into its target texture or the screen buffer, with its camera overlays.
    static void RenderCamera(Camera& camera);

    /// Reads a block of pixels (rows from the bottom) of `target`, or of the screen buffer when none. Pixels
    /// outside the target are transparent black. Without a device everything reads transparent black.
    static void ReadTargetPixels(RenderTexture* target, int x, int y, int w, int h, std::vector<Color32>& out);
    /// Draws `source` stretched over the whole of `target` (replacing its pixels), sampled by the texture's
    /// filter mode.
    static void Blit(const std::shared_ptr<Texture2D>& source, const std::shared_ptr<RenderTexture>& target);
    /// Drops the GPU copy of a render texture.
    static void ReleaseTarget(const RenderTexture& target);
    /// The screen buffer as a texture (the last drawn frame).
    static std::shared_ptr<Texture2D> CaptureScreen();
    /// Writes the last drawn frame as a PNG; false (logged) on failure.
    [[nodiscard]] static bool SaveScreenshot(const std::string& path);

    static void AddOverlay(RenderOverlay* overlay);
    static void RemoveOverlay(RenderOverlay* overlay);

    /// Counters of the last frame.
    static const FrameStats& Stats();
};

}  // namespace engine
