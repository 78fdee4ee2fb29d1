/*
 * Cuts the loose parts out of a labelled grid in two passes. The first walks the cells in index
 * order, numbers each label of 2 or more when it first appears and grows that part's box. The
 * second copies every box into one flat voxel list, so a reader needs the box sizes, in the same
 * order, to find where a part starts.
 */
#include "voxel/jobs/quarrix/IsolationProcessorJob.h"

#include <algorithm>

#include "voxel/jobs/quarrix/FragmentOutput.h"

namespace Quarrix {

using engine::Vector3Int;

void IsolationProcessorJob::Execute() {
    outputFragments->clear();
    outputLengths->clear();
    checkedLabels->clear();
    const LabelBuffer& labels = *isolationData;
    const Vector3Int s = indexLength;
    const int cells = s.x * s.y * s.z;
    // The outputs are already cleared here, so a grid that fails this test yields no parts rather
    // than those of the previous run.
    if (cells <= 0 || labels.size() < static_cast<size_t>(cells) || voxels->size() < static_cast<size_t>(cells))
        return;

    uint32_t maxLabel = 0;
    for (int i = 0; i < cells; ++i) maxLabel = std::max(maxLabel, labels[static_cast<size_t>(i)]);
    if (maxLabel < 2) return;
    NativeArray<int>& part = *partOfLabel;
    // Zero marks a label not yet met, so part numbers start at 1: part 3 keeps its box at entries
    // 4 and 5 of outputLengths.
    part.assign(static_cast<size_t>(maxLabel) + 1, 0);

    // Boxes of the parts, in the order of their first cells; outputLengths holds min and max while scanning.
    int i = 0;
    for (int z = 0; z < s.z; ++z)
        for (int y = 0; y < s.y; ++y)
            for (int x = 0; x < s.x; ++x, ++i) {
                const uint32_t l = labels[static_cast<size_t>(i)];
                if (l < 2) continue;
                int& p = part[l];
                const Vector3Int c{x, y, z};
                if (p == 0) {
                    checkedLabels->push_back(static_cast<int>(l));
                    outputLengths->push_back(c);
                    outputLengths->push_back(c);
                    p = static_cast<int>(checkedLabels->size());
                } else {
                    Vector3Int& lo = (*outputLengths)[static_cast<size_t>(2 * (p - 1))];
                    Vector3Int& hi = (*outputLengths)[static_cast<size_t>(2 * (p - 1) + 1)];
                    lo = Vector3Int::Min(lo, c);
                    hi = Vector3Int::Max(hi, c);
                }
            }

    for (size_t k = 0; k < checkedLabels->size(); ++k) {
        const uint32_t l = static_cast<uint32_t>((*checkedLabels)[k]);
        const Vector3Int lo = (*outputLengths)[2 * k];
        Vector3Int& hi = (*outputLengths)[2 * k + 1];
        for (int z = lo.z; z <= hi.z; ++z)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int x = lo.x; x <= hi.x; ++x) {
                    const size_t index = static_cast<size_t>(x + (y + z * s.y) * s.x);
                    outputFragments->push_back(labels[index] == l ? (*voxels)[index] : Data::Voxel::emptyVoxel);
                }
        // The maximum stays inclusive until its box is copied, then becomes exclusive: cells 1 to
        // 2 along x end as 1 and 3, a width of 2.
        hi = hi + Vector3Int::one;
    }
}

}  // namespace Quarrix
