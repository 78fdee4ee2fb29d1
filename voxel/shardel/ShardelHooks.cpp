#include "voxel/shardel/ShardelHooks.h"

namespace Shardel {

ShardelHooks& ShardelHooks::Get() {
    static ShardelHooks hooks;
    return hooks;
}

}  // namespace Shardel
