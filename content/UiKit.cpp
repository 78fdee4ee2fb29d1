/*
 * Builds UI objects in layers: an element is an object with a placed RectTransform, an image or a
 * label adds one graphic to an element, and a button is an image with a Button on it. Images,
 * labels and buttons are returned as components, whose object is reached through Owner().
 */
#include "content/UiKit.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::ui {

using namespace engine;

SceneObject* MakeCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    SceneObject* o = scene.CreateObject(name);
    o->AddComponent<RectTransform>();
    Canvas* canvas = o->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = kReferenceResolution;
    // Halfway between following the screen's width and following its height.
    canvas->matchWidthOrHeight = 0.5f;
    return o;
}

SceneObject* MakeElement(SceneObject* parent, const std::string& name, const Place& place) {
    // `parent` must not be null, since its transform is used here.
    SceneObject* o = SceneObject::Create(name, &parent->transform);
    o->AddComponent<RectTransform>()->Set(place.anchorMin, place.anchorMax, place.pivot, place.size, place.position);
    return o;
}

Image* MakeImage(SceneObject* parent, const std::string& name, const Place& place, Color color) {
    Image* image = MakeElement(parent, name, place)->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* MakeLabel(SceneObject* parent, const std::string& name, const Place& place, const std::string& text,
                int fontSize, Color color) {
    Text* label = MakeElement(parent, name, place)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    // Labels take no pointer hits, so a caption leaves the whole face to the button's image.
    label->raycastTarget = false;
    return label;
}

Button* MakeButton(SceneObject* parent, const std::string& name, const Place& place, const std::string& caption,
                   Color face, int fontSize) {
    Image* image = MakeImage(parent, name, place, face);
    Button* button = image->Owner().AddComponent<Button>();
    button->targetGraphic = image;
    // An empty caption creates no child, which leaves the face free for icons the caller adds.
    if (!caption.empty()) MakeLabel(&image->Owner(), "Text", Place::Fill(), caption, fontSize);
    return button;
}

}  // namespace content::ui
