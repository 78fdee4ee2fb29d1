/*
 * Passes the material through the modifier hook on each request, so a replaced hook takes effect
 * without any refresh.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::shared_ptr<Material> Graphic::MaterialForRendering() const {
    return materialModifier ? materialModifier(material) : material;
}

RectTransform* Graphic::GetRectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace engine
