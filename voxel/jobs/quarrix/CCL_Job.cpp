/*
 * Labels the connected parts of a voxel grid, where active cells touching by a face belong
 * together and inactive cells get 0. A first scan gives provisional labels and records in a
 * union-find table which of them meet; a second pass replaces each label by its root. With an
 * anchoring face chosen, the parts touching it are finally relabelled 1.
 */
#include "voxel/jobs/quarrix/CCL_Job.h"

#include <algorithm>

namespace Quarrix {

namespace {

uint32_t Find(uint32_t* parent, uint32_t x) {
    while (parent[x] != x) {
        // Pointing each visited entry at its grandparent shortens the chain for later lookups.
        parent[x] = parent[parent[x]];
        x = parent[x];
    }
    return x;
}

/// Joins the sets of two roots; the smaller label stays root.
void Join(uint32_t* parent, uint32_t a, uint32_t b) {
    // Linking the larger label to the smaller keeps parent[x] <= x, so the table has no cycles and
    // Find ends.
    if (a < b) parent[b] = a;
    else if (b < a) parent[a] = b;
}

}  // namespace

void CCL_Job::Execute() {
    const int lx = length.x, ly = length.y, lz = length.z;
    const int cells = lx * ly * lz;
    LabelBuffer& labels = *labeling;
    labels.resize(static_cast<size_t>(std::max(cells, 0)));
    if (cells <= 0) return;
    const Data::Voxel* v = inputVoxels->data();
    const int layer = lx * ly;
    // With an anchoring face, new labels start at 2 so that 1 stays free for the anchored parts.
    const uint32_t firstLabel = originType == IsolationOrigin::None ? 1u : 2u;

    NativeArray<uint32_t>& p = *parent;
    p.clear();
    // Filling the entries below firstLabel makes the table's size equal to the next new label.
    for (uint32_t l = 0; l < firstLabel; ++l) p.push_back(l);

    int i = 0;
    for (int z = 0; z < lz; ++z)
        for (int y = 0; y < ly; ++y)
            for (int x = 0; x < lx; ++x, ++i) {
                if (v[i].active == 0) {
                    labels[static_cast<size_t>(i)] = 0;
                    continue;
                }
                // Fetched again for each active cell, since push_back may move the table.
                uint32_t* pp = p.data();
                // Only the neighbours already scanned are looked at; the other three see this cell
                // when their turn comes.
                const uint32_t a = y > 0 ? labels[static_cast<size_t>(i - lx)] : 0;
                const uint32_t b = x > 0 ? labels[static_cast<size_t>(i - 1)] : 0;
                const uint32_t c = z > 0 ? labels[static_cast<size_t>(i - layer)] : 0;
                if ((a | b | c) == 0) {
                    const uint32_t fresh = static_cast<uint32_t>(p.size());
                    p.push_back(fresh);
                    labels[static_cast<size_t>(i)] = fresh;
                    continue;
                }
                uint32_t root = 0;
                // If a = 5, b = 3 and c = 0, both being roots, parent[5] becomes 3 and the cell
                // gets label 3.
                for (uint32_t n : {a, b, c}) {
                    if (n == 0) continue;
                    const uint32_t r = Find(pp, n);
                    if (root == 0) {
                        root = r;
                    } else if (r != root) {
                        Join(pp, root, r);
                        root = std::min(root, r);
                    }
                }
                labels[static_cast<size_t>(i)] = root;
            }

    uint32_t* pp = p.data();
    // Cells labelled before a later join still carry the old label, so each is resolved again. The
    // remaining labels can have gaps.
    for (int k = 0; k < cells; ++k)
        if (labels[static_cast<size_t>(k)] != 0) labels[static_cast<size_t>(k)] = Find(pp, labels[static_cast<size_t>(k)]);

    if (originType == IsolationOrigin::None) return;

    // Every part with an active voxel on the anchoring face becomes label 1.
    NativeArray<uint8_t>& anchor = *anchored;
    anchor.assign(p.size(), 0);
    int axis = 0, at = 0;
    switch (originType) {
        case IsolationOrigin::XPos: axis = 0; at = lx - 1; break;
        case IsolationOrigin::XNeg: axis = 0; at = 0; break;
        case IsolationOrigin::YPos: axis = 1; at = ly - 1; break;
        case IsolationOrigin::YNeg: axis = 1; at = 0; break;
        case IsolationOrigin::ZPos: axis = 2; at = lz - 1; break;
        case IsolationOrigin::ZNeg: axis = 2; at = 0; break;
        case IsolationOrigin::None: break;
    }
    bool any = false;
    const int sizes[3] = {lx, ly, lz};
    const int strides[3] = {1, lx, layer};
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    for (int j = 0; j < sizes[w]; ++j)
        for (int k = 0; k < sizes[u]; ++k) {
            // For YPos in a 4 x 3 x 2 grid, at = 2, u is z and w is x; k = 1 and j = 3 give 2 * 4
            // + 1 * 12 + 3 * 1 = 23, the last cell.
            const uint32_t l = labels[static_cast<size_t>(at * strides[axis] + k * strides[u] + j * strides[w])];
            if (l != 0) {
                anchor[l] = 1;
                any = true;
            }
        }
    // When nothing touches the face, the labels stay at 2 and above and no cell has label 1.
    if (!any) return;
    for (int k = 0; k < cells; ++k) {
        uint32_t& l = labels[static_cast<size_t>(k)];
        if (l != 0 && anchor[l]) l = 1;
    }
}

}  // namespace Quarrix
