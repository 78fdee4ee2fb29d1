// The models of the game's Shardel voxel objects (buildings, ground, blocks, vehicles, the giant's body parts),
// written at the top of the package folder where the objects' paths name them, with the fragment list files of
// the models that break into pre-computed fragments. Built from code with a fixed seed: a run gives the same
// files byte for byte.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/Random.h"
#include "engine/io/VoxWriter.h"
#include "tools/make_models/ModelShape.h"
#include "voxel/shardel/DestructionPreFragmentSettings.h"
#include "voxel/shardel/FragmentList.h"
#include "voxel/shardel/FragmentTable.h"
#include "voxel/shardel/VoxToVoxelData.h"

namespace {

// Palette entries (colour index k is palette[k - 1]).
enum Colour : uint8_t {
    Wall = 1, Trim, Glass, Roof, Grass, Soil, Block, Steel, Paint, Hull, Deck, Canvas, Basket, Skin, Dark
};

const std::pair<Colour, engine::VoxColor> kPalette[] = {
    {Wall, {196, 188, 172, 255}},  {Trim, {120, 112, 104, 255}}, {Glass, {96, 150, 190, 255}},
    {Roof, {150, 60, 46, 255}},    {Grass, {84, 150, 60, 255}},  {Soil, {120, 86, 52, 255}},
    {Block, {210, 210, 204, 255}}, {Steel, {140, 146, 152, 255}}, {Paint, {200, 40, 36, 255}},
    {Hull, {150, 100, 56, 255}},   {Deck, {190, 150, 96, 255}},  {Canvas, {230, 200, 60, 255}},
    {Basket, {110, 80, 40, 255}},  {Skin, {90, 140, 80, 255}},   {Dark, {40, 44, 48, 255}},
};

using Shape = std::function<int(int x, int y, int z)>;

engine::VoxModel Make(int sx, int sy, int sz, const Shape& shape) { return tools::ModelOf(sx, sy, sz, shape); }

// A small building (z up): walls with windows, a floor slab every five cells, a flat roof.
engine::VoxModel Building() {
    const int X = 24, Y = 16, Z = 21;
    return Make(X, Y, Z, [&](int x, int y, int z) -> int {
        const bool wall = x == 0 || y == 0 || x == X - 1 || y == Y - 1;
        if (z == Z - 1) return Roof;
        if (z % 5 == 0) return wall ? Trim : Wall;
        if (!wall) return 0;
        const int along = (x == 0 || x == X - 1) ? y : x;
        const int level = z % 5;
        if (level >= 2 && level <= 3 && along % 4 >= 1 && along % 4 <= 2 && along > 1 && along < (x == 0 || x == X - 1 ? Y : X) - 2)
            return Glass;
        return Wall;
    });
}

// The ground slab: grass over soil, with a little relief.
engine::VoxModel Ground() {
    const int X = 32, Y = 32, Z = 3;
    return Make(X, Y, Z, [&](int x, int y, int z) -> int {
        const int top = ((x * 7 + y * 3) % 11 == 0) ? 2 : 1;
        if (z > top) return 0;
        return z == top ? Grass : Soil;
    });
}

// A placed block: a cube with darker edges.
engine::VoxModel PlacedBlock() {
    const int N = 8;
    return Make(N, N, N, [&](int x, int y, int z) -> int {
        const int edges = (x == 0 || x == N - 1) + (y == 0 || y == N - 1) + (z == 0 || z == N - 1);
        return edges >= 2 ? Trim : Block;
    });
}

// A vehicle block: a steel cube with a painted band.
engine::VoxModel VehicleBlock() {
    const int N = 6;
    return Make(N, N, N, [&](int, int, int z) -> int { return z == 2 || z == 3 ? Paint : Steel; });
}

// A multi-colour block: one colour, recoloured at run time.
engine::VoxModel MultiColourBlock() {
    return Make(6, 6, 6, [](int, int, int) { return static_cast<int>(Block); });
}

// A boat: a hull that narrows towards the bow, a deck, and a cabin.
engine::VoxModel Boat() {
    const int X = 18, Y = 8, Z = 6;
    return Make(X, Y, Z, [&](int x, int y, int z) -> int {
        const float half = x < 12 ? 3.5f : 3.5f - (static_cast<float>(x) - 11.0f) * 0.55f;
        const float dy = std::abs(static_cast<float>(y) - 3.5f);
        const float width = half - (z == 0 ? 1.0f : 0.0f);
        if (z <= 2) {
            if (dy > width) return 0;
            const bool shell = dy > width - 1 || z == 0;
            return shell ? Hull : (z == 2 ? Deck : 0);
        }
        if (x >= 3 && x <= 7 && dy <= 2.5f && z <= 4) return z == 4 ? Roof : Wall;
        return 0;
    });
}

// A hot-air balloon: an envelope sphere over a basket.
engine::VoxModel Balloon() {
    const int X = 15, Y = 15, Z = 22;
    return Make(X, Y, Z, [&](int x, int y, int z) -> int {
        const float cx = 7, cy = 7, cz = 14, r = 7;
        const float dx = static_cast<float>(x) - cx, dy = static_cast<float>(y) - cy, dz = static_cast<float>(z) - cz;
        if (dx * dx + dy * dy + dz * dz <= r * r) return (x + z) % 4 < 2 ? Canvas : Paint;
        if (z <= 2 && std::abs(dx) <= 2 && std::abs(dy) <= 2) return Basket;
        if (z > 2 && z < 8 && std::abs(dx) == 2 && std::abs(dy) == 2) return Dark;
        return 0;
    });
}

// A body part of the arena giant: a long limb with a darker joint.
engine::VoxModel GiantArm() {
    const int X = 7, Y = 7, Z = 18;
    return Make(X, Y, Z, [&](int x, int y, int z) -> int {
        const float dx = static_cast<float>(x) - 3, dy = static_cast<float>(y) - 3;
        const float r = z < 9 ? 3.4f : 2.8f;
        if (dx * dx + dy * dy > r * r) return 0;
        return z == 8 || z == 9 ? Dark : Skin;
    });
}

struct Entry {
    const char* file;
    engine::VoxModel (*make)();
    bool fragments;  // write the fragment list file of the model
};

const Entry kModels[] = {
    {"building.vox", Building, true},          {"destroy-ground.vox", Ground, true},
    {"block.vox", PlacedBlock, false},         {"car-block.vox", VehicleBlock, false},
    {"multi-color-block.vox", MultiColourBlock, false}, {"boat.vox", Boat, false},
    {"balloon.vox", Balloon, false},           {"giant-arm.vox", GiantArm, false},
};

}  // namespace

// Writes the Shardel models and their fragment list files into `package`; the number of files that failed.
int WriteShardelModels(const std::filesystem::path& package) {
    std::filesystem::create_directories(package);
    engine::Random::InitState(20240601);
    const Shardel::DestructionPreFragmentSettings radii;
    int failures = 0;
    for (const Entry& e : kModels) {
        engine::VoxFile file;
        file.models.push_back(e.make());
        for (auto& [index, colour] : kPalette) file.palette[static_cast<size_t>(index - 1)] = colour;
        if (!engine::WriteVoxFile((package / e.file).string(), file)) {
            ++failures;
            continue;
        }
        std::printf("%s: %d x %d x %d, %zu voxels\n", e.file, file.models[0].sizeX, file.models[0].sizeY,
                    file.models[0].sizeZ, file.models[0].voxels.size());
        if (!e.fragments) continue;
        const auto grid = Shardel::VoxToVoxelData::GenerateVoxelData(file, 0);
        const auto table = grid ? Shardel::FragmentTable::Compute(*grid, radii.fragSphereRadiusMin, radii.fragSphereRadiusMax)
                                : std::nullopt;
        const auto list = Shardel::FragmentList::PathFor(e.file, 0);
        if (!table || !list || !engine::WriteFileAtomic((package / *list).string(), Shardel::FragmentTable::ToText(*table))) {
            std::fprintf(stderr, "%s: no fragment list written\n", e.file);
            ++failures;
            continue;
        }
        std::printf("%s: %zu fragments\n", list->c_str(), table->size());
    }
    return failures;
}
