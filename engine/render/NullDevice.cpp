// The null device: draws nothing; a read-back returns the colour the target was last cleared to, so code that
// renders previews and reads them back runs without GL.
#include <unordered_map>

#include "engine/render/RenderDevice.h"

namespace engine {

namespace {

// Stands in for a GPU by remembering one colour per target. SetTarget records it, ReadPixels fills
// the requested block with it, and ReleaseTarget forgets it. Colours outlive the frame; only the
// counters restart in BeginFrame.
class NullDevice final : public RenderDevice {
public:
    bool Open(const GraphicsSettings& settings) override {
        width = settings.width;
        height = settings.height;
        return true;
    }
    std::string Name() const override { return "null"; }
    bool IsGpu() const override { return false; }
    void BeginFrame(int& w, int& h) override {
        w = width;
        h = height;
        stats = {};
    }
    void SetTarget(const std::shared_ptr<RenderTexture>& target, const Rect&, bool clearColor, bool,
                   Color clear) override {
        // A depth-only clear must leave the remembered colour alone.
        if (!clearColor) return;
        // Key 0 means the screen, so a render texture's id has to be non-zero. The viewport is
        // ignored: clearing part of a target recolours all of it.
        cleared[target ? target->Id() : 0] = Color32(clear);
    }
    void SetView(const ViewConstants&) override {}
    void DrawMesh(const std::shared_ptr<Mesh>&, const Material&, const Matrix4x4&) override { ++stats.meshDraws; }
    void DrawList(const engine::DrawList&, bool) override {}
    void ReadPixels(RenderTexture* target, int x, int y, int w, int h, std::vector<Color32>& out) override {
        const int tw = target ? target->Width() : width;
        const int th = target ? target->Height() : height;
        auto it = cleared.find(target ? target->Id() : 0);
        // A target that was never cleared, or was released since, reads transparent black.
        const Color32 c = it != cleared.end() ? it->second : Color32(0, 0, 0, 0);
        // Start transparent, then fill only what lies inside the target: with x = -1 and w = 3,
        // column 0 stays transparent and columns 1 and 2 can take the colour.
        out.assign(static_cast<size_t>(w) * h, Color32(0, 0, 0, 0));
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                if (x + col >= 0 && x + col < tw && y + row >= 0 && y + row < th) out[static_cast<size_t>(row) * w + col] = c;
    }
    void ReleaseTarget(uint64_t id) override { cleared.erase(id); }
    void EndFrame() override {}

private:
    int width = 1;
    int height = 1;
    std::unordered_map<uint64_t, Color32> cleared;  // target id (0 = screen) -> last clear colour
};

}  // namespace

std::unique_ptr<RenderDevice> MakeNullDevice() { return std::make_unique<NullDevice>(); }

}  // namespace engine
