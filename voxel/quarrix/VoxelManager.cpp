/*
 * Keeps one manager reachable through a static ref and serves parsed models from a map keyed by
 * path and index. Awake claims the ref or destroys the newcomer, Instance reads it, and
 * LoadAndCacheVoxFile parses on a miss and stores the result.
 */
#include "voxel/quarrix/VoxelManager.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "voxel/quarrix/VoxelParser.h"

namespace Quarrix {

engine::Ref<VoxelManager>& VoxelManager::InstanceRef() {
    static engine::Ref<VoxelManager> instance;
    return instance;
}

VoxelManager* VoxelManager::Instance() {
    VoxelManager* m = InstanceRef().Get();
    // A manager already being destroyed counts as absent, so callers don't get one that is about
    // to vanish; they must handle null.
    if (!m || m->Owner().IsBeingDestroyed()) {
        engine::Log::Error("There is no Voxel Manager in the scene!");
        return nullptr;
    }
    return m;
}

void VoxelManager::Awake() {
    VoxelManager* current = InstanceRef().Get();
    // A manager on its way out may be replaced, so a new scene's copy can take over at once.
    if (!current || current->Owner().IsBeingDestroyed()) {
        InstanceRef() = this;
        engine::DontDestroyOnLoad(&Owner());
    } else if (current != this) {
        engine::Destroy(&Owner());
    }
    packedReaderLoaded = false;
}

void VoxelManager::LoadPackedReader() {
    // The package is the assets folder: nothing to open, but the state is kept as the loaders expect it.
    packedReaderLoaded = true;
}

std::unique_ptr<Data::VoxelData> VoxelManager::LoadAndCacheVoxFile(const std::string& modelpath, int modelIndex) {
    if (!*voxelCache) *voxelCache = std::make_unique<std::map<std::pair<std::string, int>, CachedVoxelData>>();
    auto& cache = **voxelCache;
    const auto key = std::make_pair(modelpath, modelIndex);
    // Builds a new grid for each hit, so callers can remove voxels from theirs without changing
    // the cached model or each other's grid.
    if (auto it = cache.find(key); it != cache.end()) return std::make_unique<Data::VoxelData>(it->second.GetCopy());
    VoxelParser parser(modelpath, modelIndex, false);
    std::unique_ptr<Data::VoxelData> grid = parser.ParseToVoxelData();
    // Failed parses are not stored, so the next request for the same key tries the file again.
    if (grid) cache.emplace(key, grid->ToCachedVoxelData().GetCopy());
    return grid;
}

}  // namespace Quarrix
