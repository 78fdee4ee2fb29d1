#pragma once
// Draws a sprite as a quad in its object's plane (x right, y up), sized by the sprite's pixels per unit and placed
// by its pivot, tinted by `color`, alpha blended.
// Threading: main thread only.

#include <memory>

#include "engine/math/Color.h"
#include "engine/render/ActiveList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Behaviour<SpriteRenderer, Renderer> {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;
    ~SpriteRenderer() override;

    std::shared_ptr<Sprite> sprite;  ///< none draws nothing
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;

    void OnEnable() override;
    void OnDisable() override;

    ListSlot slot;  ///< place in ActiveList<SpriteRenderer>
};

}  // namespace engine
