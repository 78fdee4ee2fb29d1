// make_models [package-dir]: writes the small voxel models of the stand-in start scene into <package>/models/*.vox
// (a tree, a hut and a rock, built from boxes and spheres of palette colours) and the models of the Shardel voxel
// objects into the package folder itself (ShardelModels.cpp). The package folder is assets/ by default. The files
// are checked in; run this again only to change them.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/io/VoxFile.h"
#include "engine/io/VoxWriter.h"
#include "tools/make_models/ModelShape.h"

namespace {

using engine::VoxColor;
using engine::VoxFile;
using engine::VoxModel;
using engine::VoxVoxel;

// Palette entries (colour index = entry + 1).
enum : uint8_t { kBark = 1, kLeaf, kLeafDark, kWall, kRoof, kDoor, kStone, kStoneDark };

VoxFile NewFile() {
    VoxFile f;
    f.palette[kBark - 1] = {110, 72, 40, 255};
    f.palette[kLeaf - 1] = {70, 150, 60, 255};
    f.palette[kLeafDark - 1] = {50, 115, 45, 255};
    f.palette[kWall - 1] = {225, 205, 160, 255};
    f.palette[kRoof - 1] = {170, 60, 45, 255};
    f.palette[kDoor - 1] = {90, 60, 35, 255};
    f.palette[kStone - 1] = {140, 140, 150, 255};
    f.palette[kStoneDark - 1] = {105, 105, 115, 255};
    return f;
}

VoxModel Model(int sx, int sy, int sz, const std::function<uint8_t(int, int, int)>& cell) {
    return tools::ModelOf(sx, sy, sz, [&](int x, int y, int z) { return static_cast<int>(cell(x, y, z)); });
}

VoxFile Tree() {
    VoxFile f = NewFile();
    f.models.push_back(Model(9, 9, 14, [](int x, int y, int z) -> uint8_t {
        if (x == 4 && y == 4 && z < 7) return kBark;
        const float dx = x - 4.0f, dy = y - 4.0f, dz = z - 9.0f;
        if (dx * dx + dy * dy + dz * dz * 1.4f <= 16.0f) return (x + y + z) % 3 == 0 ? kLeafDark : kLeaf;
        return 0;
    }));
    return f;
}

VoxFile Hut() {
    VoxFile f = NewFile();
    f.models.push_back(Model(12, 10, 11, [](int x, int y, int z) -> uint8_t {
        const bool wallX = x == 1 || x == 10, wallY = y == 1 || y == 8;
        const bool inside = x >= 1 && x <= 10 && y >= 1 && y <= 8;
        if (z < 6 && inside && (wallX || wallY)) {
            if (y == 1 && (x == 5 || x == 6) && z < 4) return 0;  // the doorway
            return kWall;
        }
        // A gable roof along x: each layer up is one cell narrower on both y sides.
        if (z >= 6 && z < 11) {
            const int inset = z - 6;
            if (y == inset || y == 9 - inset) return kRoof;
            if ((x == 0 || x == 11) && y > inset && y < 9 - inset) return kWall;
        }
        return 0;
    }));
    return f;
}

VoxFile Rock() {
    VoxFile f = NewFile();
    f.models.push_back(Model(7, 6, 4, [](int x, int y, int z) -> uint8_t {
        const float dx = (x - 3.0f) / 3.5f, dy = (y - 2.5f) / 3.0f, dz = z / 3.5f;
        if (dx * dx + dy * dy + dz * dz <= 1.0f) return (x * 7 + y * 3 + z) % 4 == 0 ? kStoneDark : kStone;
        return 0;
    }));
    return f;
}

}  // namespace

int WriteShardelModels(const std::filesystem::path& package);

int main(int argc, char** argv) {
    const std::filesystem::path package = argc > 1 ? argv[1] : "assets";
    if (WriteShardelModels(package) != 0) return 1;
    const std::filesystem::path out = package / "models";
    std::filesystem::create_directories(out);
    const struct {
        const char* name;
        VoxFile file;
    } models[] = {{"tree.vox", Tree()}, {"hut.vox", Hut()}, {"rock.vox", Rock()}};
    for (const auto& m : models) {
        const std::string path = (out / m.name).string();
        if (!engine::WriteVoxFile(path, m.file)) return 1;
        std::printf("%s: %zu voxels\n", path.c_str(), m.file.models[0].voxels.size());
    }
    return 0;
}
