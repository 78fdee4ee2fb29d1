#pragma once
// A removal request: a sphere, a capsule along a segment, or a cube, with its range in cells.
// Threading: plain value.

#include "engine/math/Vector3.h"

namespace Quarrix {

class DestructionData {
public:
    /// Shape of the removal.
    enum class DestructionType { Sphere = 0, Line = 1, Cube = 2 };

    engine::Vector3 start;  ///< centre or first end; world coordinates until the removal converts it to cells
    engine::Vector3 end;    ///< second end of a line (converted likewise); ignored by the other shapes
    float range = 0;        ///< sphere radius, cube half edge or line radius, in cells (never scaled)
    DestructionType destructionType = DestructionType::Sphere;

    DestructionData() = default;
    DestructionData(DestructionType type, engine::Vector3 startPoint, engine::Vector3 endPoint, float shapeRange)
        : start(startPoint), end(endPoint), range(shapeRange), destructionType(type) {}

    /// True when the range is at least one cell.
    bool IsValidData() const { return range >= 1; }
};

}  // namespace Quarrix
