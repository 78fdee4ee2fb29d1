#pragma once
// A 2-D texture asset: RGBA pixels kept on the CPU and uploaded lazily. Row 0 is the bottom row (as GL and the
// engine's texture space have it); PNG files store the top row first, so encoding and decoding flip rows.
// Shared by std::shared_ptr: materials, sprites and images point at one texture. `Apply` marks the pixels
// changed so the renderer re-uploads them.
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"

namespace engine {

/// How a texture is sampled between texels.
enum class FilterMode { Point, Bilinear };
/// What a texture coordinate outside 0..1 reads.
enum class TextureWrapMode { Clamp, Repeat };

class Texture2D {
public:
    /// A width x height texture, every pixel transparent black. Sizes below 1 become 1.
    Texture2D(int width, int height);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    /// Unique id of this asset (keys its GPU copy).
    uint64_t Id() const { return id; }
    /// Grows with every Apply or resize.
    uint64_t Version() const { return version; }
    int Width() const { return width; }
    int Height() const { return height; }

    /// The pixel at (x, y), clamped to the edges.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    /// The colour at texture coordinates (u, v) (0..1 over the texture), interpolated between the four nearest
    /// texel centres; outside 0..1 the wrap mode applies.
    Color GetPixelBilinear(float u, float v) const;
    /// Writes one pixel (ignored outside the texture). Call Apply afterwards.
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    /// All pixels, row by row from the bottom.
    const std::vector<Color32>& GetPixels32() const { return pixels; }
    /// Replaces all pixels; refused (logged) when the count differs from width * height.
    bool SetPixels32(std::span<const Color32> values);
    /// Fills every pixel with one colour.
    void Fill(Color32 c);
    /// Marks the pixels changed: the renderer uploads them before the next use.
    void Apply() { ++version; }
    /// Changes the size; the pixels become transparent black.
    void Reinitialize(int newWidth, int newHeight);

    /// Copies the `w` x `h` block at (x, y) of the active render target (the screen when none) to (destX, destY)
    /// of this texture. Pixels outside the source read as transparent black. Call Apply afterwards.
    void ReadPixels(int x, int y, int w, int h, int destX, int destY);

    /// PNG bytes of the pixels, RGBA or (withAlpha false) RGB; empty on failure.
    [[nodiscard]] std::vector<uint8_t> EncodeToPNG(bool withAlpha = true) const;
    /// Largest width or height LoadImage accepts, pixels.
    static constexpr int kMaxDecodeSize = 8192;
    /// Replaces size and pixels with a decoded PNG or JPEG; false (logged, texture unchanged) when the bytes are
    /// not an image or it is larger than kMaxDecodeSize on a side.
    [[nodiscard]] bool LoadImage(std::span<const uint8_t> bytes);

    /// A texture of one colour.
    static std::shared_ptr<Texture2D> Solid(int width, int height, Color32 c);
    /// The shared 1x1 white texture (untextured images and sprites sample it).
    static const std::shared_ptr<Texture2D>& White();

private:
    uint64_t id;
    uint64_t version = 1;
    int width;
    int height;
    std::vector<Color32> pixels;
};

/// A new unique id for a render asset.
uint64_t NextRenderAssetId();

}  // namespace engine
