#pragma once
// Physics layers for the fragments of an arena giant's body part: found on the part's parent or an ancestor,
// its masks become each fragment body's included and excluded layers. Data only.
// Threading: main thread only.

#include <cstdint>

#include "engine/core/Component.h"

namespace Shardel {

/// Layer masks for "BigMob" fragments.
class LayersIncludeExcludeForFragments : public engine::Behaviour<LayersIncludeExcludeForFragments> {
public:
    uint32_t include_layer_mask = 0;  ///< layers the fragments collide with (bit i = layer i)
    uint32_t exclude_layer_mask = 0;  ///< layers the fragments ignore
};

}  // namespace Shardel
