#pragma once
// A simple mesh of a voxel model for the stand-in start scene: one quad per voxel face that touches an empty
// cell, in the palette colour, with the model's bottom centre at the origin. The voxel engines replace it.

#include <memory>

#include "engine/core/Mesh.h"
#include "engine/io/VoxFile.h"

namespace content {

/// The culled-face mesh of model `index` of `file`, `voxelSize` metres per cell; nullptr without that model.
std::shared_ptr<engine::Mesh> VoxModelMesh(const engine::VoxFile& file, int index, float voxelSize);

}  // namespace content
