/*
 * Turns an image's settings into triangles in a draw list. Populate first settles texture,
 * rectangle, colour and material, then emits either one quad (simple images and straight fills) or
 * a triangle fan (radial fills). Both routes use the same lambdas to map local points to world
 * space and texture coordinates, so a partial fill crops the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The point where the ray from the centre at `degrees` leaves the square [-1, 1]^2.
Vector2 SquareEdge(float degrees) {
    const float a = degrees * kDeg2Rad;
    const Vector2 d(std::cos(a), std::sin(a));
    // Dividing by the larger component puts the point on the square: at 45 degrees (0.707, 0.707)
    // is scaled by 1.414 to (1, 1). That component is at least about 0.707, so it cannot be zero.
    const float t = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
    return d * t;
}

}  // namespace

void Image::Populate(DrawList& list, const Matrix4x4& toWorld, const Rect& rectIn, const Rect* clip) const {
    Rect rect = rectIn;
    const std::shared_ptr<Texture2D>& texture = sprite ? sprite->GetTexture() : Texture2D::White();
    const Vector2 uvMin = sprite ? sprite->UvMin() : Vector2(0, 0);
    const Vector2 uvMax = sprite ? sprite->UvMax() : Vector2(1, 1);
    // Both heights are divisors below, so zero heights skip the fit. A 2:1 sprite in a 300x100
    // rectangle gives 3 > 2, so the width shrinks to 200; otherwise the height shrinks.
    if (preserveAspect && sprite && sprite->GetRect().height > 0 && rect.height > 0) {
        const float spriteAspect = sprite->GetRect().width / sprite->GetRect().height;
        const Vector2 c = rect.Center();
        if (rect.width / rect.height > spriteAspect) rect.width = rect.height * spriteAspect;
        else rect.height = rect.width / spriteAspect;
        rect.SetCenter(c);
    }
    const Color32 c(FinalColor());
    const std::shared_ptr<Material> mat = MaterialForRendering();
    auto world = [&](float x, float y) { return toWorld.MultiplyPoint3x4({x, y, 0}); };
    auto uvAt = [&](float x, float y) {
        return Vector2(Mathf::LerpUnclamped(uvMin.x, uvMax.x, (x - rectIn.x) / std::max(rectIn.width, 1e-6f)),
                       Mathf::LerpUnclamped(uvMin.y, uvMax.y, (y - rectIn.y) / std::max(rectIn.height, 1e-6f)));
    };
    auto quad = [&](float x0, float y0, float x1, float y1) {
        const Vector3 corners[4] = {world(x0, y0), world(x0, y1), world(x1, y1), world(x1, y0)};
        list.AddQuad(corners, uvAt(x0, y0), uvAt(x1, y1), c, texture, mat, clip);
    };

    const float fill = Mathf::Clamp01(fillAmount);
    if (type == ImageType::Simple) {
        quad(rect.XMin(), rect.YMin(), rect.XMax(), rect.YMax());
        return;
    }
    if (fill <= 0) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const float w = rect.width * fill;
            // Every origin other than Right fills from the left, including the default Bottom.
            if (fillOrigin == FillOrigin::Right) quad(rect.XMax() - w, rect.YMin(), rect.XMax(), rect.YMax());
            else quad(rect.XMin(), rect.YMin(), rect.XMin() + w, rect.YMax());
            return;
        }
        case FillMethod::Vertical: {
            const float h = rect.height * fill;
            if (fillOrigin == FillOrigin::Top) quad(rect.XMin(), rect.YMax() - h, rect.XMax(), rect.YMax());
            else quad(rect.XMin(), rect.YMin(), rect.XMax(), rect.YMin() + h);
            return;
        }
        case FillMethod::Radial360: break;
    }
    // Radial: a fan around the centre, swept in the square of the rectangle's own proportions, so a quarter
    // fill reaches exactly from one edge's middle to the next.
    float start = 270.0f;
    // Angles run counterclockwise from the right with y up, so the bottom is 270 and a clockwise
    // fill counts down.
    if (fillOrigin == FillOrigin::Right) start = 0.0f;
    else if (fillOrigin == FillOrigin::Top) start = 90.0f;
    else if (fillOrigin == FillOrigin::Left) start = 180.0f;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = fill * 360.0f;
    const Vector2 centre = rect.Center();
    const Vector2 half = rect.Size() * 0.5f;
    // Scales the unit square to the rectangle: in a 200x100 one, 45 degrees lands on the corner,
    // (100, 50) from the centre.
    auto point = [&](float degrees) {
        const Vector2 e = SquareEdge(degrees);
        return Vector2(centre.x + e.x * half.x, centre.y + e.y * half.y);
    };
    list.Begin(texture, mat, clip);
    auto vertex = [&](Vector2 p) { return list.AddVertex({world(p.x, p.y), uvAt(p.x, p.y), c}); };
    const uint32_t hub = vertex(centre);
    uint32_t prev = vertex(point(start));
    // Breakpoints: every corner (45 + 90k degrees) passed by the sweep, then the end.
    float travelled = 0;
    // A vertex at each corner passed keeps the fan's edge on the rectangle; one triangle across a
    // corner would cut it off. A quarter fill clockwise from the bottom starts at 270 with rel 45,
    // steps 45 to the corner at 225, then 45 more to 180: two triangles.
    while (travelled < sweep) {
        const float at = start + dir * travelled;
        // fmod keeps the sign of its argument, so adding 90 and reducing again brings negative
        // angles into 0..90.
        const float rel = std::fmod(std::fmod(at - 45.0f, 90.0f) + 90.0f, 90.0f);  // past the last corner
        float toCorner = dir > 0 ? 90.0f - rel : rel;
        // Standing on a corner, the next one is a full 90 degrees away; a zero step would never
        // end the loop.
        if (toCorner <= 1e-4f) toCorner = 90.0f;
        const float step = std::min(toCorner, sweep - travelled);
        travelled += step;
        const uint32_t next = vertex(point(start + dir * travelled));
        list.AddTriangle(hub, prev, next);
        prev = next;
    }
}

}  // namespace engine
