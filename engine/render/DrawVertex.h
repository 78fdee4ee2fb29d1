#pragma once
// One vertex of geometry built on the CPU each frame (UI, sprites, lines, particles).

#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Position, texture coordinate and colour.
struct DrawVertex {
    Vector3 position;  ///< in the space of the list's matrix
    Vector2 uv;
    Color32 color;
};

}  // namespace engine
