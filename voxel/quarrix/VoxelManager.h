#pragma once
// The scene singleton of the Quarrix engine: standard settings for quick setup and the cache of parsed models,
// keyed by model path and index. One instance per run, kept across scene loads; a later copy removes itself.
// Threading: main thread.

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "voxel/jobs/quarrix/CachedVoxelData.h"
#include "voxel/jobs/quarrix/VoxelData.h"
#include "voxel/quarrix/DynSettings.h"
#include "voxel/quarrix/IsoSettings.h"
#include "voxel/quarrix/MeshSettingsObj.h"

namespace Quarrix {

class VoxelManager : public engine::Behaviour<VoxelManager> {
public:
    /// Collider made by quick setup.
    enum class ColliderType { None = 0, Standard = 1, Convex = 2 };

    std::shared_ptr<engine::Material> standardMaterial;
    ColliderType standardCollider = ColliderType::None;
    std::shared_ptr<MeshSettingsObj> standardMeshSettings;
    std::shared_ptr<IsoSettings> standardIsolationSettings;
    std::shared_ptr<DynSettings> standardDynamicSettings;
    engine::Ref<engine::SceneObject> fragmentParent;
    /// Parsed models by (path without extension, model index); created on first use, never shrinks.
    engine::RuntimeOnly<std::unique_ptr<std::map<std::pair<std::string, int>, CachedVoxelData>>> voxelCache;
    bool packedReaderLoaded = false;

    /// The single instance; none (with the error "There is no Voxel Manager in the scene!") when there is none.
    static VoxelManager* Instance();

    void Awake() override;
    /// Initialises the packed-file reader once.
    void LoadPackedReader();
    /// A grid of model `modelIndex` of `modelpath` (without ".vox"), which the caller owns; parsed once, then
    /// copied from the cache. None when the parse fails.
    [[nodiscard]] std::unique_ptr<Data::VoxelData> LoadAndCacheVoxFile(const std::string& modelpath, int modelIndex);

    /// Number of cached models.
    size_t CachedModelCount() const { return *voxelCache ? (*voxelCache)->size() : 0; }

private:
    static engine::Ref<VoxelManager>& InstanceRef();
};

}  // namespace Quarrix
