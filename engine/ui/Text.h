#pragma once
// A UI text label: UTF-8 text in a font (DejaVu Sans unless set) at `fontSize` units, placed in the element's
// rectangle by `alignment`, wrapped at word boundaries to the rectangle's width (unless overflow is allowed),
// lines `lineSpacing` apart. Numbers are formatted with SetFormatted ("{0:0.0}", "{0:N0}", ...), always with '.'.
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// Where text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Behaviour<Text, Graphic> {
public:
    std::string text;
    std::shared_ptr<Font> font;      ///< none: Font::Default()
    int fontSize = 14;               ///< canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;        ///< times the font's line height
    bool wrap = true;                ///< wrap at the rectangle's width (else lines run over)

    /// Sets the text from a composite format: SetFormatted("{0:0.0} m", 12.345) gives "12.3 m".
    template <class A0, class... A>
    void SetFormatted(std::string_view format, const A0& a0, const A&... args) {
        text = Format(format, {FormatArg(a0), FormatArg(args)...});
    }

    /// Width of the longest line without wrapping, units.
    float PreferredWidth() const;
    /// Height of the text as wrapped to `width` units.
    float PreferredHeight(float width) const;

    void Populate(DrawList& list, const Matrix4x4& toWorld, const Rect& rect, const Rect* clip) const override;

private:
    /// The font in use, or nullptr when none can be loaded.
    Font* UsedFont() const;
};

}  // namespace engine
