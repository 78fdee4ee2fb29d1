#pragma once
// Base of the UI elements that draw (images, texts): a colour with alpha, whether it takes pointer hits, an
// optional material and a hook that replaces the material used for drawing (masking effects set stencil
// properties there). Needs a RectTransform on its object; drawn by the canvas above it.
// Threading: main thread only.

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;            ///< takes pointer hits
    std::shared_ptr<Material> material;   ///< none: the default UI look (unlit, blended)
    /// Given the material about to be used, returns the one to draw with (may be the same).
    std::function<std::shared_ptr<Material>(const std::shared_ptr<Material>&)> materialModifier;

    /// Colour multiplier set by selectables (pressed, disabled looks); not part of `color`.
    Color tint = Color::white;

    /// The material drawing uses: `material` passed through the modifier.
    std::shared_ptr<Material> MaterialForRendering() const;
    /// The RectTransform on this object, or nullptr.
    RectTransform* GetRectTransform() const;
    /// color x tint.
    Color FinalColor() const { return color * tint; }

    /// Adds this element's triangles: `toWorld` maps the element's local units to the list's space, `rect` is
    /// the element's rectangle in local units, `clip` (if any) the clip rectangle in target pixels.
    virtual void Populate(DrawList& list, const Matrix4x4& toWorld, const Rect& rect, const Rect* clip) const = 0;
};

}  // namespace engine
