/*
 * Keeps a texture's pixels in one bottom-up array, and reads, writes, samples, encodes and decodes
 * them there. Pixel writes leave the version alone, so a batch of them needs one Apply at the end,
 * while Reinitialize and LoadImage raise it themselves. Both PNG directions flip rows.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"

namespace engine {

// One counter serves textures and render textures, so their ids never collide. It starts at 1,
// which leaves 0 unused.
uint64_t NextRenderAssetId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// The members width and height are declared before pixels, so their clamped values are ready when
// the buffer is sized.
Texture2D::Texture2D(int w, int h)
    : id(NextRenderAssetId()), width(std::max(w, 1)), height(std::max(h, 1)),
      pixels(static_cast<size_t>(width) * height, Color32(0, 0, 0, 0)) {}

Color32 Texture2D::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return pixels[static_cast<size_t>(y) * width + x];
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32(c)); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    // Dropping writes outside the texture lets ReadPixels copy a block that hangs over an edge.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[static_cast<size_t>(y) * width + x] = c;
}

bool Texture2D::SetPixels32(std::span<const Color32> values) {
    if (values.size() != pixels.size()) {
        Log::Error("Texture2D.SetPixels32: {0} pixels given for a {1}x{2} texture", values.size(), width, height);
        return false;
    }
    std::copy(values.begin(), values.end(), pixels.begin());
    return true;
}

void Texture2D::Fill(Color32 c) { std::fill(pixels.begin(), pixels.end(), c); }

void Texture2D::Reinitialize(int newWidth, int newHeight) {
    width = std::max(newWidth, 1);
    height = std::max(newHeight, 1);
    pixels.assign(static_cast<size_t>(width) * height, Color32(0, 0, 0, 0));
    ++version;
}

void Texture2D::ReadPixels(int x, int y, int w, int h, int destX, int destY) {
    if (w <= 0 || h <= 0) return;
    // Kept between calls to reuse its memory, and cleared each time so that pixels the read does
    // not fill stay transparent black.
    thread_local std::vector<Color32> block;
    block.assign(static_cast<size_t>(w) * h, Color32(0, 0, 0, 0));
    Graphics::ReadTargetPixels(RenderTexture::Active().get(), x, y, w, h, block);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) SetPixel32(destX + col, destY + row, block[static_cast<size_t>(row) * w + col]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    auto texel = [&](int x, int y) {
        if (wrapMode == TextureWrapMode::Repeat) {
            // The remainder keeps the sign of x, hence the added width: at width 4, x = -1 gives
            // -1, then 3, the last column.
            x = ((x % width) + width) % width;
            y = ((y % height) + height) % height;
        }
        return GetPixel(x, y);  // clamps
    };
    // Texel centres sit at half positions. At width 4, u = 0.5 gives fx = 1.5, so texels 1 and 2
    // mix equally.
    const float fx = u * static_cast<float>(width) - 0.5f, fy = v * static_cast<float>(height) - 0.5f;
    // A plain cast would round towards zero. At u = 0, fx is -0.5 and must give x0 = -1 with tx =
    // 0.5, so that the wrap mode decides the left neighbour.
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const Color bottom = Color::LerpUnclamped(texel(x0, y0), texel(x0 + 1, y0), tx);
    const Color top = Color::LerpUnclamped(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

std::vector<uint8_t> Texture2D::EncodeToPNG(bool withAlpha) const {
    const int channels = withAlpha ? 4 : 3;
    std::vector<uint8_t> flipped(pixels.size() * channels);
    for (int row = 0; row < height; ++row) {
        // PNG starts with the top row, so output row 0 takes source row height - 1.
        const Color32* src = &pixels[static_cast<size_t>(height - 1 - row) * width];
        uint8_t* dst = &flipped[static_cast<size_t>(row) * width * channels];
        for (int x = 0; x < width; ++x) {
            *dst++ = src[x].r;
            *dst++ = src[x].g;
            *dst++ = src[x].b;
            if (withAlpha) *dst++ = src[x].a;
        }
    }
    std::vector<uint8_t> out;
    // The writer takes a plain function pointer, so the lambda captures nothing and the output
    // vector travels as the context.
    auto sink = [](void* context, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(context);
        const auto* d = static_cast<const uint8_t*>(data);
        o->insert(o->end(), d, d + size);
    };
    if (!stbi_write_png_to_func(sink, &out, width, height, channels, flipped.data(), width * channels)) {
        Log::Error("Texture2D.EncodeToPNG failed for a {0}x{1} texture", width, height);
        out.clear();
    }
    return out;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so an oversized image is refused before its pixels are decoded. A
    // header that cannot be read falls through to the decoder, which supplies the failure reason.
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) &&
        (w > kMaxDecodeSize || h > kMaxDecodeSize)) {
        Log::Error("Texture2D.LoadImage: {0}x{1} is larger than {2} pixels on a side", w, h, kMaxDecodeSize);
        return false;
    }
    // The final 4 forces RGBA output whatever the file holds, matching the four bytes per pixel
    // copied below.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Texture2D.LoadImage: {0}", stbi_failure_reason() ? stbi_failure_reason() : "unreadable image");
        return false;
    }
    // Members change only after decoding has succeeded, which keeps the texture intact on failure.
    width = w;
    height = h;
    pixels.resize(static_cast<size_t>(w) * h);
    for (int row = 0; row < h; ++row)
        std::copy_n(data + static_cast<size_t>(h - 1 - row) * w * 4, static_cast<size_t>(w) * 4,
                    reinterpret_cast<uint8_t*>(&pixels[static_cast<size_t>(row) * w]));
    stbi_image_free(data);
    ++version;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::Solid(int w, int h, Color32 c) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->Fill(c);
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    // Built on the first call and then shared by all callers, so writing to it would change every
    // user of it.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = Solid(1, 1, Color32(255, 255, 255, 255));
        t->name = "White";
        return t;
    }();
    return white;
}

}  // namespace engine
