#include "voxel/jobs/FragmentJob.h"

namespace Shardel {

void FragmentJob::Execute(int slot) const {
    const size_t s = static_cast<size_t>(slot);
    if (slot < 0 || s >= positions.size() || (s < usable.size() && !usable[s])) return;
    const int count = getCount < static_cast<int>(outputIndex.size()) ? getCount : static_cast<int>(outputIndex.size());
    const float d = (positions[s] - targetPoint).SqrMagnitude();
    for (int k = 0; k < count; ++k) {
        const int held = outputIndex[static_cast<size_t>(k)];
        if (held == -1) {
            outputIndex[static_cast<size_t>(k)] = slot;
            return;
        }
        if (d < (positions[static_cast<size_t>(held)] - targetPoint).SqrMagnitude()) {
            // Move the entries from k on one place towards the end, up to the first empty place (the last entry
            // falls off a full list).
            int end = k;
            while (end < count - 1 && outputIndex[static_cast<size_t>(end)] != -1) ++end;
            for (int m = end; m > k; --m) outputIndex[static_cast<size_t>(m)] = outputIndex[static_cast<size_t>(m - 1)];
            outputIndex[static_cast<size_t>(k)] = slot;
            return;
        }
    }
}

}  // namespace Shardel
