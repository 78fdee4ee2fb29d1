#pragma once
// A TrueType font (stb_truetype) with glyph atlases baked per pixel size on first use: printable ASCII and
// Latin-1. Glyphs outside those read as '?'. Shared by std::shared_ptr; `Default()` is DejaVu Sans from the
// package ("fonts/DejaVuSans.ttf").
// Threading: main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Where one glyph is in its atlas and how it sits on the baseline (y up, pixels of its size).
struct FontGlyph {
    Vector2 uvMin;     ///< atlas texture coordinates of the bitmap's bottom left
    Vector2 uvMax;     ///< ... and top right
    Vector2 min;       ///< bitmap's bottom left relative to the pen on the baseline
    Vector2 max;       ///< bitmap's top right relative to the pen
    float advance = 0; ///< pen movement
};

class Font {
public:
    /// Loads a .ttf file; nullptr (logged) when it cannot be read or parsed.
    [[nodiscard]] static std::shared_ptr<Font> Load(const std::string& path);
    /// The package's DejaVu Sans, loaded once (nullptr when the package lacks it).
    static std::shared_ptr<Font> Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph of `codepoint` at `pixelSize` (4..256).
    const FontGlyph& Glyph(uint32_t codepoint, int pixelSize);
    /// The atlas holding the glyphs of `pixelSize`.
    const std::shared_ptr<Texture2D>& Atlas(int pixelSize);
    /// Distance from the baseline to the top of the tallest glyphs, pixels.
    float Ascent(int pixelSize) const;
    /// Distance from the baseline down to the lowest glyphs (positive), pixels.
    float Descent(int pixelSize) const;
    /// Baseline to baseline, pixels.
    float LineHeight(int pixelSize) const;
    /// Extra advance between two glyphs, pixels.
    float Kerning(uint32_t left, uint32_t right, int pixelSize) const;

private:
    Font() = default;
    struct Baked;
    Baked& Bake(int pixelSize);
    struct Impl;
    std::unique_ptr<Impl> impl;
    std::map<int, std::unique_ptr<Baked>> sizes;
};

/// Decodes one UTF-8 sequence at `i` (advancing it); bad bytes read as U+FFFD.
uint32_t NextCodepoint(const std::string& text, size_t& i);

}  // namespace engine
