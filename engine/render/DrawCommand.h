#pragma once
// A run of triangles of a DrawList drawn with one texture and material.

#include <cstdint>
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// Indices [firstIndex, firstIndex + indexCount) of the list, with one texture, material and clip rectangle.
struct DrawCommand {
    std::shared_ptr<Texture2D> texture;   ///< none samples white
    std::shared_ptr<Material> material;   ///< none: unlit, alpha blended, white
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;                    ///< only pixels inside clipRect are drawn
    Rect clipRect;                        ///< pixels of the target
};

}  // namespace engine
