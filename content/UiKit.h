#pragma once
// Helpers that author UI objects for the content scenes: canvases, panels, labels, images and buttons, each with
// its RectTransform placed in one call.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace content::ui {

/// Where an element sits in its parent: anchors, pivot, size beyond the anchors and anchored position.
struct Place {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 size{100, 100};
    engine::Vector2 position;

    /// Stretched over the whole parent.
    static Place Fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
    /// A fixed-size element anchored at `anchor` of the parent, offset by `offset`.
    static Place At(engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {}) {
        return {anchor, anchor, anchor, size, offset};
    }
    /// A fixed-size element whose centre sits `offset` from `anchor` of the parent.
    static Place Centred(engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 offset = {}) {
        return {anchor, anchor, {0.5f, 0.5f}, size, offset};
    }
};

/// Reference resolution of the screen canvases.
inline constexpr engine::Vector2 kReferenceResolution{1280, 576};

/// A screen overlay canvas that scales with the screen.
engine::SceneObject* MakeCanvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);
/// An empty UI element.
engine::SceneObject* MakeElement(engine::SceneObject* parent, const std::string& name, const Place& place);
/// An element showing an image of one colour (or a sprite set afterwards).
engine::Image* MakeImage(engine::SceneObject* parent, const std::string& name, const Place& place,
                         engine::Color color);
/// A text label.
engine::Text* MakeLabel(engine::SceneObject* parent, const std::string& name, const Place& place,
                        const std::string& text, int fontSize, engine::Color color = engine::Color::white);
/// A button with a coloured face and a centred caption (no caption when `caption` is empty).
engine::Button* MakeButton(engine::SceneObject* parent, const std::string& name, const Place& place,
                           const std::string& caption, engine::Color face, int fontSize = 28);

}  // namespace content::ui
