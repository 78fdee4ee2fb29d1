#pragma once
// The Safe mesh job: one job doing the three axes in turn, appending each quad's vertices, indices, uvs and
// colours (QuadLayout.h) to growable lists, so it needs no size estimate.
//
// Threading: Execute runs on one worker thread; it reads only `blocks` and writes only the four lists, which
// belong to the builder and are read only after the job completed.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "voxel/jobs/TempBlock.h"

namespace Shardel {

/// Job record of MeshBuilderSafe.
struct VoxelRenderJobSafe {
    std::vector<engine::Vector3>* vertices = nullptr;  ///< grows by 4 per quad
    std::vector<uint32_t>* triangles = nullptr;        ///< grows by 6 per quad
    std::vector<engine::Vector2>* uvs = nullptr;       ///< grows by 4 per quad
    std::vector<engine::Color>* colors = nullptr;      ///< grows by 4 per quad
    std::span<const TempBlock> blocks;                 ///< the input cells, read only
    engine::Vector3Int modelSize;                      ///< X, Y, Z

    /// Meshes the three axes.
    void Execute() const;
    /// The input cell at `position`.
    const TempBlock& GetBlock(engine::Vector3Int position) const;
    /// Appends the quad to the four lists.
    void AddToMesh(engine::Vector3 bottomLeft, engine::Vector3 topLeft, engine::Vector3 topRight,
                   engine::Vector3 bottomRight, const TempBlock& mask) const;
};

}  // namespace Shardel
