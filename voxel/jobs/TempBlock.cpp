/*
 * Builds the readable text of a cell from its colour, activity flag and normal.
 */
#include "voxel/jobs/TempBlock.h"

namespace Shardel {

std::string ToString(const TempBlock& block) {
    return "Color: " + engine::ToString(block.color) + ", Active: " + std::to_string(block.active) +
           ", Normal: " + std::to_string(block.normal);
}

}  // namespace Shardel
