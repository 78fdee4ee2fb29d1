/*
 * Breaks a string into lines, measures them and emits one textured quad per visible glyph.
 * BreakLines serves both the preferred sizes and Populate, so measuring and drawing agree on where
 * lines end. Populate finds the first baseline from the row of the alignment, then shifts each
 * line by its column and steps down line by line. Advance and the drawing loop must add kerning
 * and advances alike, or aligned lines would sit off their measured width.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Line {
    size_t begin;
    size_t end;   // byte range in the text
    float width;  // pixels of the font size
};

// NextCodepoint moves `i` past the bytes it reads, so the loop has no step of its own. `prev`
// starts at 0, which leaves the first glyph of a range without kerning.
float Advance(Font& font, const std::string& s, size_t begin, size_t end, int size) {
    float w = 0;
    uint32_t prev = 0;
    for (size_t i = begin; i < end;) {
        const uint32_t cp = NextCodepoint(s, i);
        if (prev) w += font.Kerning(prev, cp, size);
        w += font.Glyph(cp, size).advance;
        prev = cp;
    }
    return w;
}

// Breaks at newlines, and at spaces before a word that would pass `maxWidth` (a word longer than the width
// stays whole on its own line).
void BreakLines(Font& font, const std::string& s, int size, float maxWidth, bool wrap, std::vector<Line>& out) {
    out.clear();
    size_t start = 0;
    // With `<=`, empty text gives one empty line and a trailing newline adds one: "a\n" yields the
    // ranges 0..1 and 2..2.
    while (start <= s.size()) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos) nl = s.size();
        size_t lineBegin = start;
        if (!wrap) {
            out.push_back({lineBegin, nl, Advance(font, s, lineBegin, nl, size)});
        } else {
            size_t lastFit = lineBegin;
            size_t i = lineBegin;
            while (i <= nl) {
                size_t wordEnd = s.find(' ', i);
                if (wordEnd == std::string::npos || wordEnd > nl) wordEnd = nl;
                const float w = Advance(font, s, lineBegin, wordEnd, size);
                // With "aa bb cc" and room for "aa bb", the word ending at 8 is too wide, so 0..5
                // is pushed and the next line begins at 6. Needing `lastFit` beyond `lineBegin`
                // keeps an overlong word whole and lets the loop move on after the reset.
                if (w > maxWidth && lastFit > lineBegin) {
                    out.push_back({lineBegin, lastFit, Advance(font, s, lineBegin, lastFit, size)});
                    lineBegin = lastFit + 1;  // skip the space
                    lastFit = lineBegin;
                    i = lineBegin;
                    continue;
                }
                lastFit = wordEnd;
                i = wordEnd + 1;
            }
            // The last piece of the paragraph never triggers a break, so it is pushed here.
            out.push_back({lineBegin, nl, Advance(font, s, lineBegin, nl, size)});
        }
        start = nl + 1;
    }
}

}  // namespace

Font* Text::UsedFont() const {
    if (font) return font.get();
    // The static pointer holds a reference, so the raw pointer returned stays valid after this
    // call.
    static std::shared_ptr<Font> fallback;
    fallback = Font::Default();
    return fallback.get();
}

float Text::PreferredWidth() const {
    Font* f = UsedFont();
    if (!f) return 0;
    std::vector<Line> lines;
    BreakLines(*f, text, fontSize, 0, false, lines);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w;
}

float Text::PreferredHeight(float width) const {
    Font* f = UsedFont();
    if (!f) return 0;
    std::vector<Line> lines;
    BreakLines(*f, text, fontSize, width, wrap, lines);
    return static_cast<float>(lines.size()) * f->LineHeight(fontSize) * lineSpacing;
}

void Text::Populate(DrawList& list, const Matrix4x4& toWorld, const Rect& rect, const Rect* clip) const {
    Font* f = UsedFont();
    if (!f || text.empty()) return;
    // Keeps its capacity between calls, which spares an allocation for each label drawn.
    thread_local std::vector<Line> lines;
    BreakLines(*f, text, fontSize, rect.width, wrap, lines);
    const float lineHeight = f->LineHeight(fontSize) * lineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int a = static_cast<int>(alignment);
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
    // row 1.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    // Baseline of the first line: the block's top minus the ascent.
    float top = rect.YMax();
    if (row == 1) top = rect.Center().y + blockHeight * 0.5f;
    else if (row == 2) top = rect.YMin() + blockHeight;
    // Extra spacing is split above and below the line: a 20 unit font line at spacing 1.5 takes
    // 30, so the text starts 5 lower.
    float baseline = top - f->Ascent(fontSize) - (lineHeight - f->LineHeight(fontSize)) * 0.5f;
    const Color32 c(FinalColor());
    const std::shared_ptr<Texture2D>& atlas = f->Atlas(fontSize);
    const std::shared_ptr<Material> mat = MaterialForRendering();
    for (const Line& l : lines) {
        float x = rect.XMin();
        if (column == 1) x = rect.Center().x - l.width * 0.5f;
        else if (column == 2) x = rect.XMax() - l.width;
        uint32_t prev = 0;
        for (size_t i = l.begin; i < l.end;) {
            const uint32_t cp = NextCodepoint(text, i);
            if (prev) x += f->Kerning(prev, cp, fontSize);
            const FontGlyph& g = f->Glyph(cp, fontSize);
            // Glyphs without an area, such as a space, add no quad but still advance the pen
            // below.
            if (g.max.x > g.min.x && g.max.y > g.min.y) {
                const float x0 = x + g.min.x, x1 = x + g.max.x, y0 = baseline + g.min.y, y1 = baseline + g.max.y;
                const Vector3 corners[4] = {toWorld.MultiplyPoint3x4({x0, y0, 0}), toWorld.MultiplyPoint3x4({x0, y1, 0}),
                                            toWorld.MultiplyPoint3x4({x1, y1, 0}), toWorld.MultiplyPoint3x4({x1, y0, 0})};
                list.AddQuad(corners, g.uvMin, g.uvMax, c, atlas, mat, clip);
            }
            x += g.advance;
            prev = cp;
        }
        baseline -= lineHeight;
    }
}

}  // namespace engine
