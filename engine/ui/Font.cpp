/*
 * Loads a TrueType file through stb_truetype and serves glyph boxes, texture coordinates and
 * metrics by pixel size. Glyph and Atlas both go through Bake, which packs the ASCII and Latin-1
 * characters into one texture on the first request for a size and caches the result. The metric
 * methods only scale font units and bake nothing. Sizes are clamped to 4..256 before use, so equal
 * requests share one atlas.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace engine {

namespace {
constexpr int kFirstAscii = 32, kAsciiCount = 95;     // ' ' .. '~'
constexpr int kFirstLatin1 = 160, kLatin1Count = 96;  // U+00A0 .. U+00FF
int ClampSize(int s) { return std::clamp(s, 4, 256); }
}  // namespace

// The stb_truetype info points into data, so the bytes must stay unchanged for as long as info is
// used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;  // font units
};

struct Font::Baked {
    std::shared_ptr<Texture2D> atlas;
    std::vector<FontGlyph> glyphs;  // ASCII then Latin-1
};

// Decodes one UTF-8 character and moves i past it; i must be below s.size() on entry. At least one
// byte is consumed, so a loop over the string ends even on malformed text, which yields U+FFFD.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i++]);
    if (b < 0x80) return b;
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F leaves 3;
    // the next byte adds 0x29, giving 3 * 64 + 41 = 233, U+00E9.
    uint32_t cp = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as a new start.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        Log::Error("Font: cannot open {0}", path);
        return nullptr;
    }
    auto font = std::shared_ptr<Font>(new Font());
    font->impl = std::make_unique<Impl>();
    Impl& im = *font->impl;
    im.data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(im.data.data(), 0);
    if (im.data.empty() || offset < 0 || !stbtt_InitFont(&im.info, im.data.data(), offset)) {
        Log::Error("Font: {0} is not a TrueType font", path);
        return nullptr;
    }
    stbtt_GetFontVMetrics(&im.info, &im.ascent, &im.descent, &im.lineGap);
    return font;
}

std::shared_ptr<Font> Font::Default() {
    // Loaded again only when the package folder changes (tests point it elsewhere); no allocation otherwise.
    static std::shared_ptr<Font> font;
    static std::string loadedFor;
    static bool loaded = false;
    if (!loaded || loadedFor != Paths::Assets()) {
        // Set before loading, so a failed load is remembered too and not retried until the folder
        // changes.
        loaded = true;
        loadedFor = Paths::Assets();
        font = Load(Paths::Asset("fonts/DejaVuSans.ttf"));
    }
    return font;
}

Font::~Font() = default;

Font::Baked& Font::Bake(int pixelSize) {
    auto it = sizes.find(pixelSize);
    if (it != sizes.end()) return *it->second;
    auto baked = std::make_unique<Baked>();
    std::vector<stbtt_packedchar> chars(kAsciiCount + kLatin1Count);
    std::vector<unsigned char> bitmap;
    int side = 128;
    // Doubles the atlas side from 128 until both ranges fit, repacking from scratch each time. At
    // 4096 it stops and keeps whatever was packed.
    for (;; side *= 2) {
        bitmap.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, bitmap.data(), side, side, 0, 1, nullptr)) break;
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = static_cast<float>(pixelSize);
        ranges[0].first_unicode_codepoint_in_range = kFirstAscii;
        ranges[0].num_chars = kAsciiCount;
        ranges[0].chardata_for_range = chars.data();
        ranges[1].font_size = static_cast<float>(pixelSize);
        ranges[1].first_unicode_codepoint_in_range = kFirstLatin1;
        ranges[1].num_chars = kLatin1Count;
        ranges[1].chardata_for_range = chars.data() + kAsciiCount;
        const int ok = stbtt_PackFontRanges(&pc, impl->data.data(), 0, ranges, 2);
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
    }
    baked->atlas = std::make_shared<Texture2D>(side, side);
    baked->atlas->name = "FontAtlas";
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            baked->atlas->SetPixel32(x, side - 1 - y, Color32(255, 255, 255, bitmap[static_cast<size_t>(y) * side + x]));
    // The loop above flips the rows, as the bitmap starts at the top, and stores coverage as alpha
    // on white.
    baked->atlas->Apply();
    const float inv = 1.0f / static_cast<float>(side);
    baked->glyphs.resize(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        const stbtt_packedchar& c = chars[i];
        FontGlyph& g = baked->glyphs[i];
        // The v axis is flipped to match the texture: with side 128, bitmap rows 0 to 32 become v
        // 0.75 to 1.
        g.uvMin = {c.x0 * inv, 1.0f - c.y1 * inv};
        g.uvMax = {c.x1 * inv, 1.0f - c.y0 * inv};
        // stb_truetype offsets grow downwards from the baseline and these boxes grow upwards, so a
        // yoff of -10 becomes a top edge of 10.
        g.min = {c.xoff, -c.yoff2};
        g.max = {c.xoff2, -c.yoff};
        g.advance = c.xadvance;
    }
    return *sizes.emplace(pixelSize, std::move(baked)).first->second;
}

const FontGlyph& Font::Glyph(uint32_t cp, int pixelSize) {
    Baked& b = Bake(ClampSize(pixelSize));
    if (cp >= kFirstAscii && cp < kFirstAscii + kAsciiCount) return b.glyphs[cp - kFirstAscii];
    if (cp >= kFirstLatin1 && cp < kFirstLatin1 + kLatin1Count) return b.glyphs[kAsciiCount + cp - kFirstLatin1];
    // Characters outside the two baked ranges are shown as a question mark.
    return b.glyphs['?' - kFirstAscii];
}

const std::shared_ptr<Texture2D>& Font::Atlas(int pixelSize) { return Bake(ClampSize(pixelSize)).atlas; }

float Font::Ascent(int pixelSize) const {
    return impl->ascent * stbtt_ScaleForPixelHeight(&impl->info, static_cast<float>(ClampSize(pixelSize)));
}

float Font::Descent(int pixelSize) const {
    // Font files normally store descent as a negative number, so this returns a positive distance
    // below the baseline.
    return -impl->descent * stbtt_ScaleForPixelHeight(&impl->info, static_cast<float>(ClampSize(pixelSize)));
}

float Font::LineHeight(int pixelSize) const {
    // With ascent 1500, descent -500 and no line gap, the sum is 2000 units; at 20 pixels the
    // scale is 20 / 2000, so the line height is 20.
    return (impl->ascent - impl->descent + impl->lineGap) *
           stbtt_ScaleForPixelHeight(&impl->info, static_cast<float>(ClampSize(pixelSize)));
}

float Font::Kerning(uint32_t left, uint32_t right, int pixelSize) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl->info, static_cast<int>(left), static_cast<int>(right))) *
           stbtt_ScaleForPixelHeight(&impl->info, static_cast<float>(ClampSize(pixelSize)));
}

}  // namespace engine
