#pragma once
// The fragmenters' list of removed cells, with the operations their jobs need in logarithmic time: the entry at a
// position of the current list, removing it (later entries move up), and taking a given cell out (its first
// occurrence). It gives exactly the results of a plain list with linear searches.
//
// Storage: the entries in list order with a presence flag each, a Fenwick tree of present counts for positions,
// the (cell, position) pairs sorted by cell for lookups, and one bit per grid cell marking cells still listed.
// All buffers keep their capacity between runs.
// Threading: owned by one job at a time.

#include <cstdint>

#include "voxel/jobs/quarrix/NativeMemory.h"

namespace Quarrix {

class RemovedVoxelList {
public:
    /// Fills the list with `count` cell indices of a grid of `gridCells` cells (every index below gridCells).
    void Build(const int* cells, int count, int gridCells);
    /// Entries still listed.
    int Count() const { return present; }
    bool Empty() const { return present == 0; }
    /// The cell at position k (0 <= k < Count()) of the current list.
    int CellAt(int k) const { return entries[static_cast<size_t>(PositionOf(k))]; }
    /// Removes the entry at position k and returns its cell.
    int RemoveAt(int k);
    /// True when `cell` is listed.
    bool Contains(int cell) const { return (listed[static_cast<size_t>(cell) >> 6] >> (cell & 63)) & 1u; }
    /// Removes the first occurrence of `cell`; false when it is not listed.
    bool Take(int cell);

private:
    int PositionOf(int k) const;
    void Drop(int position);
    void RefreshListed(int cell);

    NativeArray<int> entries;       ///< cells in list order
    NativeArray<uint8_t> alive;     ///< per entry: still listed
    NativeArray<int> tree;          ///< Fenwick tree of alive counts, 1-based
    NativeArray<int64_t> byCell;    ///< (cell << 32) | position, sorted
    NativeArray<uint64_t> listed;   ///< one bit per grid cell
    int present = 0;
    int topStep = 0;
};

}  // namespace Quarrix
