#pragma once
// How one quad becomes mesh arrays: four vertices (bottom-left, bottom-right, top-left, top-right), six indices
// wound so that the face is seen from its empty side, one colour per vertex and the uvs (0,0) (0,1) (1,0) (1,1).
//
// Threading: pure functions; any thread.

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "voxel/jobs/TempBlock.h"

namespace Shardel::QuadLayout {

inline constexpr int kVertices = 4;  ///< vertices per quad
inline constexpr int kIndices = 6;   ///< indices per quad

/// Writes the quad's four vertices, colours and uvs at `v`, `c`, `uv`, and its indices (based on vertex `base`)
/// at `idx`.
inline void Write(engine::Vector3 bottomLeft, engine::Vector3 topLeft, engine::Vector3 topRight,
                  engine::Vector3 bottomRight, const TempBlock& face, uint32_t base, engine::Vector3* v,
                  engine::Color* c, engine::Vector2* uv, uint32_t* idx) {
    v[0] = bottomLeft;
    v[1] = bottomRight;
    v[2] = topLeft;
    v[3] = topRight;
    for (int k = 0; k < 4; ++k) c[k] = face.color;
    uv[0] = engine::Vector2(0, 0);
    uv[1] = engine::Vector2(0, 1);
    uv[2] = engine::Vector2(1, 0);
    uv[3] = engine::Vector2(1, 1);
    const int64_t V = base, n = face.normal;
    idx[0] = static_cast<uint32_t>(V);
    idx[1] = static_cast<uint32_t>(V - n + 2);
    idx[2] = static_cast<uint32_t>(V + n + 2);
    idx[3] = static_cast<uint32_t>(V + 3);
    idx[4] = static_cast<uint32_t>(V + n + 1);
    idx[5] = static_cast<uint32_t>(V - n + 1);
}

}  // namespace Shardel::QuadLayout
