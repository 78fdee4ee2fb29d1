#pragma once
// A sprite: a rectangle of a texture with a pivot, shown by images and sprite renderers. Shared by std::shared_ptr.
// Threading: main thread only.

#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite {
public:
    /// A sprite of `rect` (pixels) of `texture`, pivot in 0..1 of the rect, `pixelsPerUnit` for world sizes.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
    /// A sprite of the whole texture, pivot at its centre.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture);

    std::string name;
    const std::shared_ptr<Texture2D>& GetTexture() const { return texture; }
    /// Pixels of the texture the sprite covers.
    const Rect& GetRect() const { return rect; }
    /// 0..1 inside the rect.
    Vector2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }
    /// Texture coordinates of the rect's minimum and maximum corners.
    Vector2 UvMin() const;
    Vector2 UvMax() const;

private:
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
};

}  // namespace engine
