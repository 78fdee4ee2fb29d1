/*
 * Scales a 0..255 colour to the 0..1 channels of a grid cell.
 */
#include "voxel/shardel/Voxel.h"

namespace Shardel {

namespace {
// 255 gives 1, 256 wraps to 0, and 128.7 is cut to 128, about 0.502.
float Channel(float value255) { return static_cast<float>(static_cast<int>(value255) % 256) / 255.0f; }
}  // namespace

Voxel::Voxel(engine::Color color255, bool isActive)
    : color(Channel(color255.r), Channel(color255.g), Channel(color255.b), 1.0f), active(isActive) {}

}  // namespace Shardel
