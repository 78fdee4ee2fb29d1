// Collapse: the per-frame driver of the piece search and the split of every piece but the largest.
#include <algorithm>

#include "engine/core/Log.h"
#include "voxel/shardel/CollapseBuilder.h"
#include "voxel/shardel/VoxelObject.h"
#include "voxel/shardel/VoxelStruct.h"

namespace Shardel {

void VoxelObject::Update() {
    if (collapse && needsCollapsing && !activeCollapsing && destructionCount == 0) {
        needsCollapsing = false;
        collapseFlags.resize(static_cast<size_t>(data.Length()));
        for (int i = 0; i < data.Length(); ++i) collapseFlags[static_cast<size_t>(i)] = data[i].active ? 1 : 0;
        collapseBuilder = std::make_unique<CollapseBuilder>(collapseFlags, engine::Vector3(length));
        activeCollapsing = true;
    }
    if (!activeCollapsing || !collapseBuilder || !collapseBuilder->IsCompleted()) return;
    const std::vector<int> result = collapseBuilder->GetResult();
    if (debug)
        engine::Log::Info("Collapsing job finished, result/original length: " + std::to_string(result.size()) + ", " +
                          std::to_string(GetVoxelCount()));
    if (std::find(result.begin(), result.end(), -1) != result.end()) ApplyCollapse(result);
    collapseBuilder->Dispose();
    collapseBuilder.reset();
    activeCollapsing = false;
}

void VoxelObject::ApplyCollapse(const std::vector<int>& result) {
    // The search ran on a copy of the flags; voxels a removal took since then are no longer part of any piece.
    auto live = [&](int i) { return i >= 0 && i < data.Length() && data[i].active; };
    struct Piece {
        size_t begin, end;
        int count;
    };
    std::vector<Piece> pieces;
    for (size_t i = 0; i < result.size();) {
        size_t j = i;
        int count = 0;
        while (j < result.size() && result[j] != -1) count += live(result[j++]) ? 1 : 0;
        if (j > i) pieces.push_back({i, j, count});
        i = j + 1;
    }
    size_t keeper = 0;
    for (size_t p = 1; p < pieces.size(); ++p)
        if (pieces[p].count > pieces[keeper].count) keeper = p;
    std::vector<int> indices;
    for (size_t p = 0; p < pieces.size(); ++p) {
        if (p == keeper || pieces[p].count == 0) continue;
        indices.clear();
        for (size_t k = pieces[p].begin; k < pieces[p].end; ++k)
            if (live(result[k])) indices.push_back(result[k]);
        std::vector<FragmentVoxel> voxels = VoxelList(indices);
        for (int i : indices) RemoveVoxel(i);
        const int count = static_cast<int>(indices.size());
        if (!activeRb && physicsOnCollapse && count > collapsePhysicsLimit) AddPhysicsToSelf();
        if (debug) engine::Log::Info("Removed " + std::to_string(count) + " voxels using collapsing");
        engine::SceneObject* object = engine::SceneObject::Create(Owner().name + " Fragment Collapsed");
        object->transform.SetPositionAndRotation(MeshSpace().TransformPoint(GetMinV3(voxels)), FragmentRotation());
        object->transform.SetLocalScale(engine::Vector3(objectScale, objectScale, objectScale));
        object->AddComponent<VoxelStruct>()->BuildObject(std::move(voxels), material, allocator, delayRecalculation,
                                                          isResetable ? this : nullptr);
        VoxelPhysics::AddBody(*object, PartBody(count));
        // Until the re-mesh below gives the collider its new shape, that shape still holds the piece's cells:
        // contacts with it would be with the piece's own former place.
        if (createCollider) {
            VoxelPhysics::IgnoreMeshColliders(MeshSpace().Owner(), *object, true);
            staleContacts.emplace_back(object);
        }
        if (delayRecalculation) activateOnRecalculation.emplace_back(object);
    }
    QuitRecalculation();
    recalculationI = StartCoroutine(CreateVoxelMesh(meshFiler, false));
}

}  // namespace Shardel
