/*
 * Builds, converts and queries voxel grids. Constructors copy plain arrays and fit them to the
 * grid size, while FromModel checks a parsed model in stages: its size, then its colours, which
 * become palette indices, then its positions, which become cells. Any failed check drops the whole
 * grid instead of returning part of it. The queries scan every cell, so their cost grows with the
 * grid and not with the number of filled cells.
 */
#include "voxel/jobs/quarrix/VoxelData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace Quarrix::Data {

namespace {

// Filling with empty cells first makes the padding: for 8 cells, 5 input voxels leave the last 3
// empty, and of 10 input voxels the last 2 are ignored.
void CopyVoxels(NativeArray<Voxel>& out, std::span<const Voxel> in, int cells) {
    out.assign(static_cast<size_t>(cells), Voxel::emptyVoxel);
    const size_t n = std::min(in.size(), out.size());
    std::copy_n(in.begin(), n, out.begin());
}

// Each axis is tested by itself because two negative sizes would multiply to a positive count:
// (-2, -3, 4) would give 24 cells instead of 0.
int CellsOf(engine::Vector3Int size) {
    if (size.x <= 0 || size.y <= 0 || size.z <= 0) return 0;
    return size.x * size.y * size.z;
}

/// A model coordinate truncated to an integer, or nullopt when it is not a number or far outside any grid.
bool TruncateCoordinate(float value, int& cell) {
    // Truncation goes towards zero: 2.9 becomes 2, and -0.5 becomes 0 and so counts as cell 0.
    const double t = std::trunc(static_cast<double>(value));
    // Must come before the cast, as converting NaN or a value beyond int's range is undefined
    // behaviour.
    if (!std::isfinite(t) || std::fabs(t) > 1e9) return false;
    cell = static_cast<int>(t);
    return true;
}

}  // namespace

VoxelData::VoxelData(std::span<const Voxel> voxelArray, std::span<const engine::Color> colors,
                     engine::Vector3Int size)
    : palette(std::make_shared<Palette>(colors.begin(), colors.end())), length(size) {
    CopyVoxels(voxels, voxelArray, CellsOf(size));
}

VoxelData::VoxelData(std::span<const Voxel> voxelArray, const Palette& sourcePalette, engine::Vector3Int size)
    : palette(std::make_shared<Palette>(sourcePalette)), length(size) {
    CopyVoxels(voxels, voxelArray, CellsOf(size));
}

VoxelData::VoxelData(const CachedVoxelData& cached)
    : VoxelData(std::span<const Voxel>(cached.voxels), std::span<const engine::Color>(cached.palette),
                cached.length) {}

std::unique_ptr<VoxelData> VoxelData::FromModel(const ParsedVoxModel& model) {
    int size[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Rounds down, so 3.7 gives 3 cells while -0.2 gives -1 and is refused. A size of 0 passes
        // and makes a grid without cells, in which any voxel then fails the bounds test.
        const double s = std::floor(static_cast<double>(model.size[axis]));
        if (!std::isfinite(s) || s < 0 || s > 4096) {
            engine::Log::Warning("Invalid model size {0}", model.size);
            return nullptr;
        }
        size[axis] = static_cast<int>(s);
    }
    const engine::Vector3Int length{size[0], size[1], size[2]};

    // Distinct colours in order of first appearance. Models hold few colours; the last hit is checked first
    // because neighbouring voxels usually share one.
    std::vector<engine::Color> colors;
    std::vector<uint8_t> colorOf(model.voxels.size());
    size_t lastHit = 0;
    for (size_t i = 0; i < model.voxels.size(); ++i) {
        const engine::Color& c = model.voxels[i].color;
        size_t found = colors.size();
        auto same = [&c](const engine::Color& k) { return k.r == c.r && k.g == c.g && k.b == c.b && k.a == c.a; };
        // The bounds test matters for the first voxel, when colors is still empty and lastHit is
        // 0.
        if (lastHit < colors.size() && same(colors[lastHit])) {
            found = lastHit;
        } else {
            for (size_t k = 0; k < colors.size(); ++k)
                if (same(colors[k])) {
                    found = k;
                    break;
                }
        }
        if (found == colors.size()) {
            // Tested before the push, so exactly 256 colours pass with indices 0 to 255 and the
            // cast to one byte below loses nothing; the 257th distinct colour fails.
            if (colors.size() == static_cast<size_t>(kMaxPaletteEntries)) {
                engine::Log::Warning("The model has more than {0} colours; a voxel's colour is one byte",
                                     kMaxPaletteEntries);
                return nullptr;
            }
            colors.push_back(c);
        }
        lastHit = found;
        colorOf[i] = static_cast<uint8_t>(found);
    }

    // The default constructor is private, which std::make_unique cannot call.
    std::unique_ptr<VoxelData> grid(new VoxelData());
    grid->length = length;
    grid->palette = std::make_shared<Palette>();
    grid->palette->reserve(colors.size());
    // Scales channels from 0..255 to 0..1, so 51 becomes 0.2. Alpha is set to 1 whatever the model
    // holds.
    for (const engine::Color& c : colors) grid->palette->push_back(engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f));
    grid->voxels.assign(static_cast<size_t>(CellsOf(length)), Voxel::emptyVoxel);

    for (size_t i = 0; i < model.voxels.size(); ++i) {
        const engine::Vector3& p = model.voxels[i].position;
        int x = 0, y = 0, z = 0;
        // Evaluation stops at the first bad coordinate, so that one and those after it keep their
        // 0 in the warning: a NaN y logs x/0/0.
        const bool numeric = TruncateCoordinate(p.x, x) && TruncateCoordinate(p.y, y) && TruncateCoordinate(p.z, z);
        if (!numeric || x < 0 || y < 0 || z < 0 || x >= length.x || y >= length.y || z >= length.z) {
            engine::Log::Warning(
                "Error sorting Voxel Array! \n Voxel: {0}, Array Position: {1}/{2}/{3}Cell outside the model size {4}.",
                static_cast<int>(i), x, y, z, length);
            return nullptr;
        }
        // With length (4, 3, 2), cell (1, 2, 1) lands at 1 + (2 + 1 * 3) * 4 = 21. If two voxels
        // share a cell, the later one wins.
        grid->voxels[static_cast<size_t>(To1D(x, y, z, length))] = Voxel(colorOf[i], 1);
    }
    return grid;
}

CachedVoxelData VoxelData::ToCachedVoxelData() const {
    CachedVoxelData cached;
    cached.voxels.assign(voxels.begin(), voxels.end());
    // After Dispose there is no palette, and the record's palette stays empty.
    if (palette) cached.palette.assign(palette->begin(), palette->end());
    cached.length = length;
    return cached;
}

bool VoxelData::IsEmpty() const {
    return std::none_of(voxels.begin(), voxels.end(), [](const Voxel& v) { return v.active != 0; });
}

bool VoxelData::ActiveCountLarger(int n) const {
    int count = 0;
    for (const Voxel& v : voxels)
        if (v.active != 0 && ++count > n) return true;
    // Decides only for a negative n, where even a count of 0 is larger; for n of 0 or more the
    // loop has already returned.
    return count > n;
}

int VoxelData::GetActiveVoxelCount() const {
    int count = 0;
    for (const Voxel& v : voxels) count += v.active != 0;
    return count;
}

void VoxelData::Dispose() {
    Release(voxels);
    // Drops this grid's reference only; a job that shares the palette keeps the buffer alive. The
    // length is left as it was.
    palette.reset();
}

}  // namespace Quarrix::Data
