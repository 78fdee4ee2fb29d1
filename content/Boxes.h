#pragma once
// A lit box mesh as a child object, the shape most of the content's stand-in models are made of.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}

namespace content {

/// A child of `parent` at `localPosition`, scaled to `size` (metres), showing a unit cube in `color`.
engine::SceneObject* MakeBox(engine::SceneObject* parent, const std::string& name, engine::Vector3 localPosition,
                             engine::Vector3 size, engine::Color color);

}  // namespace content
