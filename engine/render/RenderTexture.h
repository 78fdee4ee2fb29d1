#pragma once
// An offscreen render target: a colour buffer of RGBA bytes plus an optional depth buffer. A camera renders into
// it when it is the camera's target; `Texture2D::ReadPixels` reads from the active one. Shared by std::shared_ptr.
// The GPU copy is made on first use and dropped with the asset (or by Release).
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class RenderTexture {
public:
    /// A width x height target with a depth buffer of `depthBits` (0, 16 or 24). Sizes below 1 become 1.
    RenderTexture(int width, int height, int depthBits = 24);

    std::string name;

    uint64_t Id() const { return id; }
    int Width() const { return width; }
    int Height() const { return height; }
    int DepthBits() const { return depthBits; }
    /// Grows when the size changes, so the GPU copy is rebuilt.
    uint64_t Version() const { return version; }
    void Resize(int newWidth, int newHeight);
    /// Drops the GPU copy now (it is made again on next use).
    void Release();

    /// The target that ReadPixels reads from; none means the screen.
    static const std::shared_ptr<RenderTexture>& Active();
    static void SetActive(std::shared_ptr<RenderTexture> target);

private:
    uint64_t id;
    uint64_t version = 1;
    int width;
    int height;
    int depthBits;
};

}  // namespace engine
