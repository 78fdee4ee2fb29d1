#pragma once
// The settings every world shares (internal to engine/physics; Physics is the public face).
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <set>
#include <utility>

#include "engine/math/Vector3.h"

namespace engine::detail {

struct PhysicsSettings {
    Vector3 gravity{0.0f, -9.81f, 0.0f};  ///< m/s²
    bool queriesHitTriggers = true;
    std::array<uint32_t, 32> layerMask;   ///< bit j of entry i: layer i collides with layer j
    uint64_t matrixVersion = 1;           ///< grows with every matrix change
    std::set<std::pair<uint64_t, uint64_t>> ignoredPairs;  ///< collider creation serials, smaller first

    PhysicsSettings() { layerMask.fill(0xffffffffu); }

    bool LayersCollide(int a, int b) const { return (layerMask[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }
    bool Ignored(uint64_t a, uint64_t b) const {
        if (ignoredPairs.empty()) return false;
        return ignoredPairs.count(a < b ? std::pair{a, b} : std::pair{b, a}) != 0;
    }
};

PhysicsSettings& Settings();

}  // namespace engine::detail
