#pragma once
// The face-merging job of the Quarrix meshers: for each axis it walks the planes between cell layers, builds the
// mask of faces where a solid cell meets an empty one, and merges equal neighbouring faces into rectangles.
//
// Threading: Execute runs on a worker. It reads `inputVoxels` and `inputPalette` and writes only its own four
// lists and its mask, so several of these jobs may share one voxel copy.

#include <cstdint>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "voxel/jobs/quarrix/NativeMemory.h"
#include "voxel/jobs/quarrix/VoxelData.h"

namespace Quarrix {

/// The four output lists of one face-merging job.
struct MeshLists {
    NativeArray<engine::Vector3> vertices;
    NativeArray<uint32_t> triangles;
    NativeArray<engine::Vector3> normals;
    NativeArray<engine::Color> colors;

    void Clear() {
        vertices.clear();
        triangles.clear();
        normals.clear();
        colors.clear();
    }
    void ReleaseAll() {
        Release(vertices);
        Release(triangles);
        Release(normals);
        Release(colors);
    }
};

struct GreedyMesherJob {
    int vertIndex = 0;                                     ///< vertices emitted in this run
    const NativeArray<Data::Voxel>* inputVoxels = nullptr; ///< the mesher's copy of the grid, read only
    std::shared_ptr<const Data::Palette> inputPalette;     ///< the grid's palette, kept alive while the job runs
    engine::Vector3Int inputSize;                          ///< grid size (lx, ly, lz)
    float inputTargetSize = 1;                             ///< edge length of one voxel
    MeshLists* output = nullptr;                           ///< vertices, triangles, normals, colours
    NativeArray<Data::Voxel>* mask = nullptr;              ///< face mask of one plane, M² cells
    int startD = 0;                                        ///< first axis handled
    int endD = 3;                                          ///< one past the last axis handled

    /// Empties the lists and meshes the axes startD..endD-1.
    void Execute();

    /// The colour of a palette index; an index past the palette shows white instead of reading past it.
    static engine::Color PaletteColor(const Data::Palette* palette, uint8_t index);
};

}  // namespace Quarrix
