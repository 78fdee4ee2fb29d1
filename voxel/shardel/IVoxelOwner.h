#pragma once
// The owner of a voxel object: the component that is told the object's grid after each fragmenting removal
// (and, for the arena giant's body parts, once after loading). Which owner a voxel object has, and where it is
// looked for, follows the object's tag:
//   "block"        BuildBlockscript        the parent of the object's parent
//   "BigMob"       BubbaPartOfBodyScript   the object itself
//   "voxelVehicle" BoatScript              the object's parent
//   "car_block"    CarBlockScript          the parent of the object's parent
// Owners implement this interface beside their Component base and name their kind, so that a component of one
// kind is never called for a tag of another.
// Threading: main thread only.

#include <string_view>

#include "voxel/shardel/VoxelData.h"

namespace Shardel {

/// The owner types the voxel objects notify.
enum class VoxelOwnerKind { BuildBlockscript, BubbaPartOfBodyScript, BoatScript, CarBlockScript };

/// Receives the grid of the voxel object it owns.
class IVoxelOwner {
public:
    virtual ~IVoxelOwner() = default;
    /// The object's grid after a change; the record shares the live voxel array, so the owner counts the active
    /// voxels itself.
    virtual void NumberOfActiveBlocksChanged(VoxelData data) = 0;
    /// Which owner type this is.
    virtual VoxelOwnerKind OwnerKind() const = 0;
};

}  // namespace Shardel
