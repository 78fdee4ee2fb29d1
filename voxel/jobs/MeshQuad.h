#pragma once
// One merged rectangle of faces: its four corners (voxel units of the mesh's space) and the face record.

#include "engine/math/Vector3.h"
#include "voxel/jobs/TempBlock.h"

namespace Shardel {

/// A quad written by the Normal and Fast mesh jobs.
struct MeshQuad {
    engine::Vector3 bottomLeft;   ///< corner at the rectangle's origin
    engine::Vector3 topLeft;      ///< origin plus the width along the plane's first axis
    engine::Vector3 topRight;     ///< origin plus width and height
    engine::Vector3 bottomRight;  ///< origin plus the height along the plane's second axis
    TempBlock mask;               ///< colour and normal of the faces

    MeshQuad() = default;
    MeshQuad(engine::Vector3 bl, engine::Vector3 tl, engine::Vector3 tr, engine::Vector3 br, TempBlock m)
        : bottomLeft(bl), topLeft(tl), topRight(tr), bottomRight(br), mask(m) {}
};

}  // namespace Shardel
