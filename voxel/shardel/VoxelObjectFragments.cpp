// The pre-computed fragment table: from a list file or computed from random spheres, one hidden fragment
// object per fragment.
#include <optional>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Random.h"
#include "voxel/shardel/FragmentList.h"
#include "voxel/shardel/FragmentSeedSearch.h"
#include "voxel/shardel/FragmentTable.h"
#include "voxel/shardel/VoxelFragment.h"
#include "voxel/shardel/VoxelObject.h"

namespace Shardel {

// A list file wins over computing. The computed path runs in three cases: no list path for this
// model, no file at that path, or a file that can't be read. Once the text is read there is no way
// back, so a list that yields no parts leaves an empty table instead of starting LoadFragments.
void VoxelObject::PrecalculateFragments(int modelIndex) {
    if (std::optional<std::string> list = FragmentList::PathFor(path, modelIndex)) {
        const std::string full = engine::Paths::Asset(*list);
        if (engine::FileExists(full))
            if (std::optional<std::string> text = engine::ReadTextFile(full)) {
                ProcessFragments(*text);
                return;
            }
    }
    LoadFragments();
}

void VoxelObject::CreateFragmentParent() {
    engine::SceneObject* parent = engine::SceneObject::Create("FragmentParent", &MeshSpace());
    parent->transform.SetLocalPosition(engine::Vector3::zero);
    parent->transform.SetLocalRotation(engine::Quaternion::identity);
    parent->transform.SetLocalScale(engine::Vector3::one);
    fragmentParent = &parent->transform;
}

void VoxelObject::ProcessFragments(std::string_view text) {
    const auto parts = FragmentList::Parse(text, data.Length(), path);
    CreateFragmentParent();
    // Sized before the loop because BuildFragmentObject writes by number. A missing entry keeps
    // its null slot: with parts 0 and 2 built and 1 missing, the table reads object, null, object,
    // and the numbers still match the list.
    fragmentsT.assign(parts.size(), nullptr);
    for (size_t k = 0; k < parts.size(); ++k)
        if (parts[k]) BuildFragmentObject(static_cast<int>(k), *parts[k]);
}

int VoxelObject::GetNext(const VoxelData& grid) { return FragmentSeedSearch(grid).Next(); }

void VoxelObject::LoadFragments() {
    engine::Log::Warning("No Fragment File found, consider precaulculating Fragments in the Editor");
    // Computed before the parent is created, so a failed computation returns with no empty parent
    // made and fragmentsT as it was.
    const auto fragments =
        FragmentTable::Compute(data, destructionPFS->fragSphereRadiusMin, destructionPFS->fragSphereRadiusMax);
    if (!fragments) {
        engine::Log::Error("Calculating fragments caused Stackoverflow, make sure values are correct!");
        return;
    }
    CreateFragmentParent();
    fragmentsT.assign(fragments->size(), nullptr);
    for (size_t f = 0; f < fragments->size(); ++f) BuildFragmentObject(static_cast<int>(f), (*fragments)[f]);
}

void VoxelObject::BuildFragmentObject(int number, std::span<const int> indices) {
    if (debug) {
        const engine::Color colour(engine::Random::Value(), engine::Random::Value(), engine::Random::Value(), 1);
        for (int i : indices)
            if (i >= 0 && i < data.Length()) data[i].color = colour;
    }
    std::vector<FragmentVoxel> voxels = VoxelList(indices);
    // Nothing to build: the slot stays null, which readers of fragmentsT have to expect.
    if (voxels.empty()) return;
    engine::SceneObject* object = engine::SceneObject::Create(Owner().name + " Fragment " + std::to_string(number));
    object->transform.SetPositionAndRotation(MeshSpace().TransformPoint(GetMinV3(voxels)), FragmentRotation());
    // Parented after the world pose is set; the local scale comes last because it is relative to
    // the parent just given.
    object->transform.SetParent(fragmentParent.Get(), true);
    object->transform.SetLocalScale(engine::Vector3::one);
    auto* fragment = object->AddComponent<VoxelFragment>();
    const int count = static_cast<int>(indices.size());
    if (!fragment->BuildObject(std::move(voxels), std::vector<int>(indices.begin(), indices.end()), material, this))
        return;
    // Reached only after a successful build, so a failed fragment gets neither a slot nor a body.
    fragmentsT[static_cast<size_t>(number)] = &object->transform;
    VoxelPhysics::AddBody(*object, PartBody(count));
}

}  // namespace Shardel
