// libFuzzer entry for the VOX reader: any input either parses into a file whose voxels all lie inside their
// models, with no log line, or is refused with exactly one log line. Anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/io/VoxFile.h"
#include "engine/io/VoxWriter.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::Capture capture;
    auto file = engine::ReadVox({data, size}, "fuzz input");
    if (!file) {
        Check(capture.Entries().size() == 1);
        return 0;
    }
    Check(capture.Entries().empty() && !file->models.empty());
    for (const engine::VoxModel& m : file->models) {
        Check(m.sizeX >= 1 && m.sizeX <= engine::kVoxMaxModelSize && m.sizeY >= 1 &&
              m.sizeY <= engine::kVoxMaxModelSize && m.sizeZ >= 1 && m.sizeZ <= engine::kVoxMaxModelSize);
        for (const engine::VoxVoxel& v : m.voxels) {
            Check(v.x < m.sizeX && v.y < m.sizeY && v.z < m.sizeZ && v.colorIndex != 0);
        }
    }
    // Whatever was read writes back to a file that reads as the same models and palette.
    auto again = engine::ReadVox(engine::WriteVox(*file), "rewritten");
    Check(again && again->models == file->models && again->palette == file->palette);
    return 0;
}
