// Voxel effects: the nanite effect and its clean-up, recolouring a block, resetting a resetable object, and the
// test whether any voxel is left.
#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "voxel/shardel/CollapseBuilder.h"
#include "voxel/shardel/RandomNeighbour.h"
#include "voxel/shardel/VoxelFragment.h"
#include "voxel/shardel/VoxelObject.h"
#include "voxel/shardel/VoxelStruct.h"

namespace Shardel {

namespace {

/// Green voxels the nanite effect gathers before it removes them together (it removes them once there are more).
constexpr size_t kNaniteGreenLimit = 35;
/// Smallest cluster and batch of the nanite effect and its clean-up.
constexpr int kNaniteMinCluster = 6;
/// Search reach of the nanite effect (the nearest-voxel search caps it at a squared distance below 999).
constexpr float kNaniteReach = 100;
constexpr float kNaniteStepSeconds = 0.05f;
constexpr float kCleanUpStepSeconds = 0.1f;

bool Contains(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

}  // namespace

int VoxelObject::GetNearestVoxelForNanites(engine::Vector3 point, float maxDistance) {
    return search.Nearest(data, point, maxDistance, [this](int index) { return !IsPureGreen(data[index]); });
}

int VoxelObject::GetRandomNeighboarForNanites(int voxel) {
    return RandomNeighbour(data, voxel, [](const Voxel&) { return true; });
}

engine::Routine VoxelObject::DeleteModelStepByStep(engine::Vector3 point) {
    // The routine belongs to the caller: this object may go away between its waits.
    const engine::Ref<VoxelObject> self(this);
    const int total = GetVoxelCount();
    std::vector<int> green;
    for (int step = 0; step < total; ++step) {
        if (const engine::RoutineHandle last = recalculationI; last) {
            co_await last;
            if (!self) co_return;
        }
        recalculationI = StartCoroutine(CreateVoxelMesh(meshFiler, false));
        if (green.size() > kNaniteGreenLimit) {
            for (int v : green)
                if (v < data.Length() && data[v].active) SetVoxelActive(v, false);
            green.clear();
        }
        co_await engine::WaitForSeconds(kNaniteStepSeconds);
        if (!self) co_return;

        const int size = engine::Random::Range(std::max(kNaniteMinCluster, destructionFNRS->minFragmentSize),
                                               destructionFNRS->maxFragmentSize);
        int v = GetNearestVoxelForNanites(point, kNaniteReach);
        if (v == -1) {
            StartCoroutine(DeleteTheRestOfTheModelAfterNanites());
            co_return;
        }
        data[v].color = kPureGreen;
        green.push_back(v);
        for (int m = 1; m < size; ++m) {
            const int w = GetRandomNeighboarForNanites(v);
            if (w == -1) break;
            if (Contains(green, w)) continue;
            data[w].color = kPureGreen;
            green.push_back(w);
            v = w;
        }
    }
}

engine::Routine VoxelObject::DeleteTheRestOfTheModelAfterNanites() {
    std::vector<int> ids;
    for (int i = 0; i < data.Length(); ++i)
        if (data[i].active) ids.push_back(i);
    const int batch = engine::Random::Range(std::max(kNaniteMinCluster, destructionFNRS->minFragmentSize),
                                            destructionFNRS->maxFragmentSize);
    // Nothing left to eat: the object goes at once instead of staying with its last mesh.
    if (ids.empty()) {
        engine::Destroy(&Owner());
        co_return;
    }
    std::vector<int> green;
    size_t position = 0;
    while (position < ids.size()) {
        if (const engine::RoutineHandle last = recalculationI; last) co_await last;
        recalculationI = StartCoroutine(CreateVoxelMesh(meshFiler, false));
        for (int v : green) SetVoxelActive(v, false);
        co_await engine::WaitForSeconds(kCleanUpStepSeconds);
        for (int k = 0; k < batch; ++k) {
            if (position + 1 >= ids.size()) {
                for (int v : green) SetVoxelActive(v, false);
                engine::Destroy(&Owner());
                co_return;
            }
            const int v = ids[position];
            if (v < data.Length()) data[v].color = kPureGreen;
            green.push_back(v);
            ++position;
        }
    }
}

void VoxelObject::ChangeColorOfBlock(engine::Color color) {
    const std::string& tag = Owner().tag;
    if (tag != "block" && tag != "car_block" && tag != "multi_color_block") return;
    // The block's voxels are recoloured, the ones it is made of now: removed cells keep theirs.
    for (int i = 0; i < data.Length(); ++i)
        if (data[i].active) data[i].color = color;
    if (Owner().ActiveInHierarchy()) StartCoroutine(ChangeColorInASchedule());
}

void VoxelObject::ResetModel(bool removeFragments) {
    if (!isResetable) {
        engine::Log::Warning(
            "You can not reset a Voxel Object that is not set to be resetable. Make sure to check the resetable bool!");
        return;
    }
    if (!loaded) return;
    ForceJobDispose();
    StopAllCoroutines();
    fragmentBuilder = nullptr;
    collapseBuilder.reset();
    activeCollapsing = false;
    needsCollapsing = false;
    destructionCount = 0;
    destructible = true;
    destructionPercentage = 0;

    data = dataCopy;
    dataCopy = data.DeepCopy();
    GridChanged();

    if (removeFragments) {
        if (destructionType == DestructionType::PreCalculatedFragments) {
            for (VoxelFragment* fragment : engine::FindObjectsOfType<VoxelFragment>(true)) {
                if (fragment->voxOrigin.Get() != this) continue;
                // A hide still pending from its last release would cut its next release short.
                fragment->CancelInvoke("DestroyFrag");
                if (engine::Transform* parent = fragmentParent.Get()) fragment->GetTransform().SetParent(parent, true);
                fragment->ResetFrag();
            }
        } else if (destructionType == DestructionType::FragmentationRemoval) {
            for (VoxelStruct* piece : engine::FindObjectsOfType<VoxelStruct>(true))
                if (piece->voxOrigin.Get() == this) engine::Destroy(&piece->GetTransform().Root().Owner());
        }
    }
    StartCoroutine(CreateVoxelMesh(meshFiler, false));
}

bool VoxelObject::Exists() { return loaded && GetVoxelCount() > 0; }

}  // namespace Shardel
