// Writes the VOX models of the Quarrix voxel objects into assets/models/quarrix. Every model comes from the
// deterministic shapes in QuarrixShapes.h, so running the tool again gives the same files.
//
//   make_quarrix_models [out-dir]     (default: assets/models/quarrix)
//
// Files (model indices in brackets):
//   blocks.vox    [0] 8³ grey block, [1] 8³ TNT block, [2] 4³ grey block
//   house.vox     [0] a two-storey building 20 x 16 x 13
//   tower.vox     [0] a round tower 14 x 14 x 32
//   column.vox    [0] a 3 x 3 x 12 stone column
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/io/VoxWriter.h"
#include "tools/make_quarrix_models/QuarrixShapes.h"

namespace {

bool Write(const std::filesystem::path& folder, const char* name, std::vector<engine::VoxModel> models) {
    engine::VoxFile file;
    file.models = std::move(models);
    file.palette = quarrix_shapes::Palette();
    const std::string path = (folder / name).string();
    if (!engine::WriteVoxFile(path, file)) return false;
    std::printf("%s\n", path.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    namespace qs = quarrix_shapes;
    const std::filesystem::path folder = argc > 1 ? argv[1] : "assets/models/quarrix";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    ok &= Write(folder, "blocks.vox", {qs::Cube(8, qs::kBlock), qs::TntBlock(8), qs::Cube(4, qs::kBlock)});
    ok &= Write(folder, "house.vox", {qs::Building(20, 16, 13, 6)});
    ok &= Write(folder, "tower.vox", {qs::Tower(14, 32)});
    ok &= Write(folder, "column.vox", {qs::Column(3, 12)});
    return ok ? 0 : 1;
}
