#pragma once
// The cell record of the mesh jobs: a colour, an activity flag and a face normal (-1, 0, +1).

#include <string>

#include "engine/math/Color.h"

namespace Shardel {

/// One cell of a mesh job's input, or one face of a plane mask.
struct TempBlock {
    engine::Color color{0, 0, 0, 0};  ///< the cell's or face's colour
    int active = 0;                   ///< 1 for a solid input cell
    int normal = 0;                   ///< mask faces: -1 looks towards +axis, +1 towards -axis, 0 no face

    TempBlock() = default;
    TempBlock(engine::Color c, int isActive, int faceNormal) : color(c), active(isActive), normal(faceNormal) {}

    /// Same normal and colours whose squared channel differences sum below 1e-10; `active` is not compared.
    friend bool operator==(const TempBlock& a, const TempBlock& b) {
        if (a.normal != b.normal) return false;
        float dr = a.color.r - b.color.r, dg = a.color.g - b.color.g;
        float db = a.color.b - b.color.b, da = a.color.a - b.color.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }
};

/// "Color: RGBA(...), Active: 1, Normal: -1".
std::string ToString(const TempBlock& block);

}  // namespace Shardel
