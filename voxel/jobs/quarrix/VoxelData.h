#pragma once
// The Quarrix voxel grid: lx·ly·lz voxels in native memory plus a palette of colours, which worker jobs read.
//
// Cell order: the cell (x, y, z) is element x + (y + z·ly)·lx. Every job uses this order.
// The palette is shared by pointer so that a job reading it keeps it alive: replacing the palette (ChangeColor)
// while a mesher job runs frees the old one only once that job lets go of it.
// Threading: a grid is changed on the main thread only; jobs work on copies of its voxels.

#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3Int.h"
#include "voxel/jobs/quarrix/CachedVoxelData.h"
#include "voxel/jobs/quarrix/NativeMemory.h"
#include "voxel/jobs/quarrix/ParsedVoxModel.h"
#include "voxel/jobs/quarrix/Voxel.h"

namespace Quarrix::Data {

/// Palette storage.
using Palette = NativeArray<engine::Color>;

class VoxelData {
public:
    /// Usable palette entries: a voxel's colour is one byte.
    static constexpr int kMaxPaletteEntries = 256;

    NativeArray<Voxel> voxels;         ///< the grid, lx·ly·lz cells
    std::shared_ptr<Palette> palette;  ///< entries indexed by Voxel::color
    engine::Vector3Int length;         ///< cells per axis (lx, ly, lz)

    /// From voxels and colours: both copied into new buffers. A voxel array of another size than lx·ly·lz is
    /// cut or padded with empty cells.
    VoxelData(std::span<const Voxel> voxelArray, std::span<const engine::Color> colors, engine::Vector3Int size);
    /// From voxels and an existing palette buffer: both copied (fragments never share their object's palette).
    VoxelData(std::span<const Voxel> voxelArray, const Palette& sourcePalette, engine::Vector3Int size);
    /// From a cached record: its arrays copied into new buffers.
    explicit VoxelData(const CachedVoxelData& cached);
    /// From a VOX model (see the .cpp); nullptr after a logged warning when a voxel lies outside the model or the
    /// model has more colours than a palette holds.
    [[nodiscard]] static std::unique_ptr<VoxelData> FromModel(const ParsedVoxModel& model);

    VoxelData(VoxelData&&) = default;
    VoxelData& operator=(VoxelData&&) = default;
    VoxelData(const VoxelData&) = delete;
    VoxelData& operator=(const VoxelData&) = delete;

    /// Grid index of (x, y, z).
    static constexpr int To1D(int x, int y, int z, engine::Vector3Int size) { return x + (y + z * size.y) * size.x; }
    /// Number of cells.
    int CellCount() const { return length.x * length.y * length.z; }
    int PaletteLength() const { return palette ? static_cast<int>(palette->size()) : 0; }

    /// Copies of the voxels and the palette, and the length.
    [[nodiscard]] CachedVoxelData ToCachedVoxelData() const;
    /// True when no cell is active (also for a grid of no cells).
    bool IsEmpty() const;
    /// True when more than `n` cells are active; stops counting once the count exceeds n.
    bool ActiveCountLarger(int n) const;
    /// Number of active cells.
    int GetActiveVoxelCount() const;
    /// Releases both buffers (each only if allocated).
    void Dispose();

private:
    VoxelData() = default;
};

}  // namespace Quarrix::Data
