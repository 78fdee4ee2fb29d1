#pragma once
// The selection of the pre-computed fragments nearest a hit point: one step per slot of the fragment table,
// each inserting its slot into the sorted list of the `getCount` nearest (squared distance, strictly smaller
// goes first, so of equal distances the lower slot number comes first). -1 marks an empty place.
//
// Threading: the steps share `outputIndex` and must run in slot order on one worker (ScheduleSequential). The
// buffers belong to FragmentBuilder, which reads them only after the job completed.

#include <cstdint>
#include <span>

#include "engine/math/Vector3.h"

namespace Shardel {

/// Job record of FragmentBuilder.
struct FragmentJob {
    std::span<const engine::Vector3> positions;  ///< world position of each slot's fragment, taken at the start
    std::span<const uint8_t> usable;             ///< 1 where the slot holds a fragment that may be chosen
    std::span<int> outputIndex;                  ///< the chosen slots, nearest first; -1 is an empty place
    engine::Vector3 targetPoint;                 ///< the hit point, world space
    int getCount = 0;                            ///< how many fragments to choose

    /// Inserts slot `slot` into the sorted choice when it is near enough.
    void Execute(int slot) const;
};

}  // namespace Shardel
