#pragma once
// A UI image: a sprite (or plain colour) stretched over the element's rectangle, optionally filled only in part:
// horizontally, vertically, or radially around the centre (a gauge), by `fillAmount` (0..1) from `fillOrigin`.
// Threading: main thread only.

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// How an image covers its rectangle.
enum class ImageType { Simple, Filled };
/// The shape a filled image grows in.
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// Where the fill starts: Horizontal Left/Right, Vertical Bottom/Top, Radial360 Bottom/Right/Top/Left.
enum class FillOrigin { Bottom, Right, Top, Left };

class Image : public Behaviour<Image, Graphic> {
public:
    std::shared_ptr<Sprite> sprite;  ///< none draws the colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    FillOrigin fillOrigin = FillOrigin::Bottom;
    float fillAmount = 1.0f;         ///< 0..1
    bool fillClockwise = true;
    bool preserveAspect = false;     ///< fit the sprite's aspect inside the rectangle

    void Populate(DrawList& list, const Matrix4x4& toWorld, const Rect& rect, const Rect* clip) const override;
};

}  // namespace engine
