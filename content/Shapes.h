#pragma once
// Solid shapes for the content scenes: a coloured box as a child of another object.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace content {

/// A box mesh of `size` metres under `parent`, centred at `position` (local).
engine::SceneObject* BoxShape(engine::SceneObject* parent, const std::string& name, engine::Vector3 position,
                              engine::Vector3 size, engine::Color color);

}  // namespace content
