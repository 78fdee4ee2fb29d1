// Loading: reading the model file, the grids of its models, the mesh child and the tag rules.
#include "voxel/shardel/VoxelObject.h"

#include <cmath>

#include "engine/core/FileIO.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Paths.h"
#include "engine/io/VoxFile.h"
#include "engine/math/Mathf.h"
#include "voxel/shardel/CollapseBuilder.h"
#include "voxel/shardel/FragmentBuilder.h"
#include "voxel/shardel/FragmentGrid.h"
#include "voxel/shardel/IVoxelOwner.h"
#include "voxel/shardel/MeshBuilder.h"
#include "voxel/shardel/MeshBuilderParallel.h"
#include "voxel/shardel/MeshBuilderSafe.h"
#include "voxel/shardel/MeshChild.h"
#include "voxel/shardel/ShardelHooks.h"
#include "voxel/shardel/VoxToVoxelData.h"

namespace Shardel {

detail::VoxelObjectState::~VoxelObjectState() = default;

void VoxelObject::LogDebug(std::string_view text) const {
    if (debug) engine::Log::Info(text);
}

void VoxelObject::Start() {
    // DrawVoxelFile sets this flag on the extra objects it creates and builds them itself; without
    // it each would load the whole file again here.
    if (notBuildOnStart) return;
    destructionCount = 0;
    const std::string full = engine::Paths::Asset(path);
    if (path.empty() || !engine::FileExists(full)) {
        engine::Log::Warning("File with path " + path + " not found! \\n Checked path: " + path);
        return;
    }
    LogDebug("Reading Model...");
    if (std::optional<engine::VoxFile> file = engine::ReadVoxFile(full)) DrawVoxelFile(*file);
}

void VoxelObject::CreateMeshChild(int modelIndex) {
    // The half-cell offset and the turn given by MeshChild define voxel space, which removals and
    // effects use through MeshSpace.
    engine::MeshFilter& holder = MeshChild::Create(Owner(), MeshChildName(modelIndex), engine::Vector3(-0.5f, 0.5f, 0.5f),
                                           material);
    holder.Owner().transform.SetAsFirstSibling();
    // This has to be set before BuildModel runs: FinishModel reaches the child through MeshSpace,
    // which otherwise falls back to the object itself and would put the collider and body there.
    meshFiler = &holder;
}

void VoxelObject::DrawVoxelFile(const engine::VoxFile& file) {
    const int models = static_cast<int>(file.models.size());
    const engine::Vector3 scale(objectScale, objectScale, objectScale);
    if (!buildEntire) {
        // An index outside the file builds nothing and logs nothing; the object then stays without
        // a mesh child.
        if (buildModel < 0 || buildModel >= models) return;
        CreateMeshChild(buildModel);
        Owner().transform.SetLocalScale(scale);
        BuildModel(file, buildModel);
        return;
    }
    for (int i = 0; i < models; ++i) {
        LogDebug("Drawing Model " + std::to_string(i) + "...");
        if (i == 0) {
            CreateMeshChild(0);
            Owner().transform.SetLocalScale(scale);
            // One model whose voxels cannot be read into its grid ends the loop, so later models
            // are not built either.
            if (!BuildModel(file, 0)) return;
            continue;
        }
        engine::SceneObject& self = Owner();
        // Names count from 1 while model indices count from 0: model 1 of "house" becomes "house
        // 2", and its mesh child is "VoxelModel 1".
        engine::SceneObject* object = engine::SceneObject::Create(self.name + " " + std::to_string(i + 1));
        object->tag = self.tag;
        object->transform.SetPositionAndRotation(self.transform.Position(), self.transform.Rotation());
        object->transform.SetLocalScale(scale);
        object->transform.SetParent(self.transform.Parent(), true);
        VoxelObject* extra = object->AddComponent<VoxelObject>();
        // Settings reach the extra objects only through this list, so a new field on VoxelObject
        // keeps its default there unless it is copied here too. All of it must happen before
        // BuildModel, which reads these values.
        extra->notBuildOnStart = true;
        extra->debug = debug;
        extra->material = material;
        extra->destructible = destructible;
        extra->pivotType = pivotType;
        extra->destructionGS.Share(destructionGS);
        extra->destructionCount = destructionCount;
        extra->destructionSS.Share(destructionSS);
        extra->destructionPFS.Share(destructionPFS);
        extra->destructionFRS.Share(destructionFRS);
        extra->destructionFNRS.Share(destructionFNRS);
        extra->relativeSize = relativeSize;
        extra->particle = particle;
        extra->destructionType = destructionType;
        extra->totalMass = totalMass;
        extra->drag = drag;
        extra->angularDrag = angularDrag;
        extra->constraints = constraints;
        extra->interpolation = interpolation;
        extra->collisionMode = collisionMode;
        extra->useConvexCollider = useConvexCollider;
        extra->use32BitInt = use32BitInt;
        extra->generationType = generationType;
        extra->loadingTime = loadingTime;
        extra->isResetable = isResetable;
        extra->delayRecalculation = delayRecalculation;
        extra->collapse = collapse;
        extra->collapsePhysicsLimit = collapsePhysicsLimit;
        extra->physicsOnCollapse = physicsOnCollapse;
        extra->objectScale = objectScale;
        extra->startWithPhysics = startWithPhysics;
        extra->path = path;
        extra->exportMesh = exportMesh;
        extra->addVoxelCollider = addVoxelCollider;
        extra->collisionScale = collisionScale;
        extra->destroyWhenFullyDestroyed = destroyWhenFullyDestroyed;
        extra->destroyDestructionPercentage = destroyDestructionPercentage;
        extra->onFullyDestructed = onFullyDestructed;
        extra->onDestructionPercentage = onDestructionPercentage;
        extra->onDestruction = onDestruction;
        extra->CreateMeshChild(i);
        if (!extra->BuildModel(file, i)) return;
    }
}

bool VoxelObject::BuildModel(const engine::VoxFile& file, int modelIndex) {
    activateOnRecalculation.clear();
    const engine::Vector3 size = VoxToVoxelData::ModelSize(file, modelIndex);
    length = {engine::Mathf::RoundToInt(size.x), engine::Mathf::RoundToInt(size.y), engine::Mathf::RoundToInt(size.z)};
    const long long n = static_cast<long long>(length.x) * length.y * length.z;
    // The hint is twelve entries per cell, capped at the largest int. A 16 x 16 x 16 model has
    // 4096 cells, giving 49152, and 24576 for the halved second entry.
    const int hint = static_cast<int>(n * 12 < 0x7fffffffLL ? n * 12 : 0x7fffffffLL);
    arrayLength = {hint, hint / 2, hint, hint};
    LogDebug("Read Model Dimensions: " + std::to_string(length.x) + "/" + std::to_string(length.y) + "/" +
             std::to_string(length.z));
    std::optional<VoxelData> grid = VoxToVoxelData::GenerateVoxelData(file, modelIndex);
    // Leaving here keeps loaded unset and the previous grid untouched.
    if (!grid) return false;
    data = std::move(*grid);
    loaded = true;
    // The search must be rebuilt as soon as the grid is replaced, since GetVoxelCount below takes
    // its number from it.
    search.Rebuild(data);
    // A plain assignment would share the voxel array, and every later removal would also change
    // the grid kept for resetting.
    if (isResetable) dataCopy = data.DeepCopy();
    if (destroyDestructionPercentage) initialVoxelCount = GetVoxelCount();
    ShardelHooks& hooks = ShardelHooks::Get();
    // An unset hook counts as no sound manager, so the clip is dropped in that case as well.
    if (destructible && !destructionSS->collisionClip.empty() && !(hooks.soundManagerPresent && hooks.soundManagerPresent())) {
        destructionSS->collisionClip.clear();
        engine::Log::Warning("You are using collision clips, but there is no Sound Manager in the scene!");
    }
    // The fragment table is made from the untouched grid, before the first mesh is started.
    if (destructionType == DestructionType::PreCalculatedFragments && destructible) PrecalculateFragments(modelIndex);
    FinishModel();
    return true;
}

VoxelPhysics::BodySettings VoxelObject::OwnBody() const {
    VoxelPhysics::BodySettings s;
    s.mass = totalMass;
    s.drag = drag;
    s.angularDrag = angularDrag;
    s.interpolation = interpolation;
    s.setCollisionMode = true;
    s.collisionMode = collisionMode;
    s.setConstraints = true;
    s.constraints = constraints;
    return s;
}

// Unlike OwnBody, this leaves the collision mode and constraints unmarked, so callers that want
// them on a part must set them.
VoxelPhysics::BodySettings VoxelObject::PartBody(int voxels) const {
    VoxelPhysics::BodySettings s;
    const long long cells = static_cast<long long>(length.x) * length.y * length.z;
    // The share is taken over all cells, empty ones included. With totalMass 10 and a 10 x 10 x 10
    // grid, a part of 50 voxels weighs 0.5. A grid without cells gives 0 instead of dividing by
    // zero.
    s.mass = cells > 0 ? totalMass / static_cast<float>(cells) * static_cast<float>(voxels) : 0.0f;
    s.drag = drag;
    s.angularDrag = angularDrag;
    s.interpolation = interpolation;
    return s;
}

void VoxelObject::FinishModel() {
    LogDebug("Creating Mesh...");
    engine::SceneObject& child = MeshSpace().Owner();
    const std::string& tag = Owner().tag;
    // Physics implies a collider even when createCollider is off, because the tag rules below
    // change its convex flag or disable it.
    if (createCollider || startWithPhysics) VoxelPhysics::AddMeshCollider(child, useConvexCollider);
    ShardelHooks& hooks = ShardelHooks::Get();
    if (addVoxelCollider && hooks.addVoxelCollider) hooks.addVoxelCollider(*this, child, collisionScale);
    if (startWithPhysics) {
        // The start is a convex collider with a full body; the tag rules then undo what does not
        // suit the tag, so their calls must come after these two.
        VoxelPhysics::SetMeshColliderConvex(child, true);
        VoxelPhysics::AddBody(child, OwnBody());
        // All six bits, 2 + 4 + 8 + 16 + 32 + 64 = 126, have to be set and the path must match
        // exactly; a partly constrained object is not made kinematic here.
        if ((static_cast<uint32_t>(constraints) & 126u) == 126u && path == "destroy-ground.vox")
            VoxelPhysics::SetKinematic(child, true);
        // These four tags become kinematic, which is why they can go back to a non-convex collider
        // that follows the model's shape.
        if (tag == "small building" || tag == "block" || tag == "ground" || tag == "BigMob") {
            VoxelPhysics::SetUseGravity(child, true);
            VoxelPhysics::SetKinematic(child, true);
            VoxelPhysics::SetMeshColliderConvex(child, false);
            if (tag == "small building") {
                // This replaces whatever force the scene data gave.
                destructionGS->collisionForce = 5;
            } else if (tag == "block") {
                const int layer = engine::Layers::NameToLayer("block");
                // A negative result means the layer is not defined, and the child then keeps the
                // layer it has.
                if (layer >= 0) child.layer = layer;
            } else if (tag == "BigMob") {
                // The body added above is taken off again, leaving the collider and whatever the
                // hook adds.
                VoxelPhysics::RemoveBodyNow(child);
                if (hooks.addBigMobVoxCollider) hooks.addBigMobVoxCollider(*this, child);
            }
        } else if (tag == "voxelVehicle" || tag == "airbaloon_voxel_obj") {
            VoxelPhysics::RemoveBodyNow(child);
            child.transform.SetLocalEulerAngles(engine::Vector3(-90, 0, 0));
        } else if (tag == "car_block") {
            VoxelPhysics::SetKinematic(child, true);
            VoxelPhysics::SetUseGravity(child, false);
            const int layer = engine::Layers::NameToLayer("car_block_layer");
            if (layer >= 0) child.layer = layer;
        } else if (tag == "multi_color_block") {
            VoxelPhysics::RemoveBodyNow(child);
            VoxelPhysics::SetMeshColliderEnabled(child, false);
        }
        // Contacts are reported for the object that carries the collider, so the child needs the
        // tag for rules such as the "car_block" test of the contact forwarder.
        child.tag = tag;
        // This is set even for tags whose body was just removed, so that later code does not give
        // them another one.
        activeRb = true;
    } else {
        activeRb = false;
    }
    if (tag == "BigMob") NotifyOwner();
    // A "car_block" gets its collider and body here but no mesh; for other tags the first build
    // always uses the Safe builder, whatever generationType says.
    if (tag != "car_block") StartCoroutine(CreateVoxelMesh(meshFiler, true));
}

// The tag decides both which kind of owner is wanted and where it sits: two levels up for "block"
// and "car_block", one for "voxelVehicle", on the object itself for "BigMob". Other tags, or a
// missing ancestor, end it silently.
void VoxelObject::NotifyOwner() {
    const std::string& tag = Owner().tag;
    engine::Transform* where = nullptr;
    VoxelOwnerKind kind;
    engine::Transform* parent = Owner().transform.Parent();
    if (tag == "block") {
        kind = VoxelOwnerKind::BuildBlockscript;
        where = parent ? parent->Parent() : nullptr;
    } else if (tag == "BigMob") {
        kind = VoxelOwnerKind::BubbaPartOfBodyScript;
        where = &Owner().transform;
    } else if (tag == "voxelVehicle") {
        kind = VoxelOwnerKind::BoatScript;
        where = parent;
    } else if (tag == "car_block") {
        kind = VoxelOwnerKind::CarBlockScript;
        where = parent ? parent->Parent() : nullptr;
    } else {
        return;
    }
    if (!where) return;
    for (IVoxelOwner* owner : where->Owner().GetComponents<IVoxelOwner>())
        if (owner->OwnerKind() == kind) {
            // Only the first owner of the matching kind is told, and the record it receives shares
            // the live voxel array.
            owner->NumberOfActiveBlocksChanged(data);
            return;
        }
}

// Jobs may still be running at destruction or quit, so they are finished and released before their
// builders go away.
void VoxelObject::OnDestroy() { ForceJobDispose(); }
void VoxelObject::OnApplicationQuit() { ForceJobDispose(); }

engine::Transform& VoxelObject::MeshSpace() const {
    if (engine::MeshFilter* holder = meshFiler.Get()) return holder->Owner().transform;
    return Owner().transform;
}

int VoxelObject::GetVoxelCount() {
    // After GridChanged the stored count is out of date, so the search is brought in step before
    // it is read.
    search.Ensure(data);
    return search.ActiveCount();
}

void VoxelObject::RemoveVoxel(int index) {
    if (index < 0 || index >= data.Length()) return;
    search.Ensure(data);
    // The colour is lost as well; SetVoxelActive is the way to switch a voxel off and keep it. The
    // grid and the search must change together, or nearest-voxel queries would still find the
    // removed cell.
    data[index] = Voxel::Removed();
    search.SetActive(index, false);
}

void VoxelObject::SetVoxelActive(int index, bool active) {
    if (index < 0 || index >= data.Length()) return;
    search.Ensure(data);
    data[index].active = active;
    search.SetActive(index, active);
}

// With X = 4 and Y = 3, index 23 gives x = 23 mod 4 = 3, y = (23 mod 12) / 4 = 2 and z = 23 / 12 =
// 1. The guard avoids dividing by zero; its zero vector looks the same as cell 0.
engine::Vector3 VoxelObject::To3D(long long index, int X, int Y) {
    if (X <= 0 || Y <= 0) return engine::Vector3::zero;
    const long long plane = static_cast<long long>(X) * Y;
    return {static_cast<float>(index % X), static_cast<float>((index % plane) / X), static_cast<float>(index / plane)};
}

int VoxelObject::To1D(engine::Vector3 position) const {
    // Whole coordinates inside the grid are expected. Nothing is checked, and a fraction shifts
    // the cell: y = 0.5 with X = 4 adds 2 to the index. Floats hold whole numbers exactly only up
    // to 16777216, which limits larger grids.
    return static_cast<int>(position.x + (position.y + position.z * static_cast<float>(length.y)) * static_cast<float>(length.x));
}

engine::Vector3 VoxelObject::GetMinV3(std::span<const FragmentVoxel> voxels) { return FragmentGrid::GetMinV3(voxels); }

// The minimum is taken per axis, so it may be a cell not in the list: (3, 0, 0) and (0, 2, 0) give
// (0, 0, 0). An empty list gives zero.
engine::Vector3 VoxelObject::GetMinV3I(std::span<const int> indices) const {
    if (indices.empty() || data.Size.x <= 0 || data.Size.y <= 0) return engine::Vector3::zero;
    engine::Vector3 m = To3D(indices[0], data.Size.x, data.Size.y);
    for (int i : indices) m = engine::Vector3::Min(m, To3D(i, data.Size.x, data.Size.y));
    return m;
}

// Indices outside the grid are dropped, so the result can be shorter than the input; inactive
// voxels are kept, with their flag as stored.
std::vector<FragmentVoxel> VoxelObject::VoxelList(std::span<const int> indices) const {
    std::vector<FragmentVoxel> out;
    out.reserve(indices.size());
    for (int i : indices)
        if (i >= 0 && i < data.Length()) out.push_back(FragmentVoxel::FromGrid(data.Cell(i), data[i]));
    return out;
}

// For an unrotated object whose mesh child has the standard turn, the two factors cancel and the
// result is no rotation.
engine::Quaternion VoxelObject::FragmentRotation() const {
    // The rotation that gives a fragment's own mesh child (turned like every mesh child) the orientation of this
    // object's mesh child, so a piece keeps the place and turn it had in the model.
    return MeshSpace().Rotation() * engine::Quaternion::Inverse(MeshChild::Rotation());
}

}  // namespace Shardel
