/*
 * Keeps a render target's size and version on the CPU, plus the one active target that reads go
 * to. Resizing only clamps the size and raises the version; Graphics does the GPU work.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
std::shared_ptr<RenderTexture>& ActiveTarget() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}
}  // namespace

RenderTexture::RenderTexture(int w, int h, int depth)
    : id(NextRenderAssetId()), width(std::max(w, 1)), height(std::max(h, 1)), depthBits(depth) {}

void RenderTexture::Resize(int newWidth, int newHeight) {
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    ++version;
}

void RenderTexture::Release() { Graphics::ReleaseTarget(*this); }

const std::shared_ptr<RenderTexture>& RenderTexture::Active() { return ActiveTarget(); }
// The slot shares ownership, so the active target stays alive until another one or null replaces
// it.
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) { ActiveTarget() = std::move(target); }

}  // namespace engine
