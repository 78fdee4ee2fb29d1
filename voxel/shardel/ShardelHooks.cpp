/*
 * Keeps one set of hooks, filled from Defaults on the first Get and returned by reference, so
 * replacements persist.
 */
#include "voxel/shardel/ShardelHooks.h"

namespace Shardel {

ShardelHooks& ShardelHooks::Get() {
    static ShardelHooks hooks = Defaults();
    return hooks;
}

}  // namespace Shardel
