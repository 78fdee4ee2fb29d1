/*
 * Builds sprites over a rectangle of a texture and converts that rectangle to texture coordinates.
 * Create puts the white texture in place of a null one, which the coordinate methods rely on.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = texture ? std::move(texture) : Texture2D::White();
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture) {
    // Replaced here too, because the size is read before the other overload runs.
    if (!texture) texture = Texture2D::White();
    Rect whole(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height()));
    return Create(std::move(texture), whole);
}

Vector2 Sprite::UvMin() const {
    return {rect.x / static_cast<float>(texture->Width()), rect.y / static_cast<float>(texture->Height())};
}

// In a texture 128 wide, a rect at x 32 and 64 wide spans u 0.25 to 0.75.
Vector2 Sprite::UvMax() const {
    return {rect.XMax() / static_cast<float>(texture->Width()), rect.YMax() / static_cast<float>(texture->Height())};
}

}  // namespace engine
