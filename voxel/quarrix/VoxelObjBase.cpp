/*
 * Carries a voxel object from grid to mesh to collider and on to its tear-down. AssignVoxelData
 * takes ownership of a grid, the GenerateMesh routine meshes it over several frames, and SetMesh
 * gives the result to the filter and to the collider, directly or through a background bake.
 * Update drives this each frame. Pairs of requested and active flags keep one build and one bake
 * going at a time, while requests raised meanwhile wait. A build that ends without vertices asks
 * for the tear-down.
 */
#include "voxel/quarrix/VoxelObjBase.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "voxel/jobs/quarrix/GreedyMesher.h"
#include "voxel/jobs/quarrix/TripleGreedyMesher.h"
#include "voxel/quarrix/VoxPhysics.h"
#include "voxel/quarrix/VoxelManager.h"

namespace Quarrix {

using engine::Log;
using engine::Vector3;

namespace {

/// How long a replaced mesh is kept before it is let go: a bake or the renderer may still read it.
constexpr float kRetiredMeshDelay = 10.0f;

/// Runs `onStop` when a routine is stopped before it reached its end.
struct StopGuard {
    std::function<void()> onStop;
    bool finished = false;
    // Runs when the routine's frame is destroyed, whether by a stop or by an early co_return.
    // Paths that reach their proper end set `finished` first.
    ~StopGuard() {
        if (!finished && onStop) onStop();
    }
};

}  // namespace

// Copies settings and references only. The grid, mesher, mesh and progress flags start at their
// defaults, so a copy has nothing to show until it is given its own grid.
VoxelObjBase::VoxelObjBase(const VoxelObjBase& other)
    : Behaviour(other),
      setPivot(other.setPivot),
      pivotPlacement(other.pivotPlacement),
      scaleType(other.scaleType),
      objectScale(other.objectScale),
      targetFilter(other.targetFilter),
      targetCollider(other.targetCollider),
      meshSettings(other.meshSettings),
      calculateVoxelCount(other.calculateVoxelCount) {}

VoxelObjBase::~VoxelObjBase() = default;

void VoxelObjBase::Start() {
    // Without a grid Update skips the build and bake steps; AssignVoxelData makes the object valid
    // again.
    if (!voxelData) isValidObject = false;
    engine::Collider* collider = VoxPhysics::Get(targetCollider);
    // A mesh collider without a mesh has no shape until the first background bake ends, so a
    // moving body would fall through the scene in the meantime.
    if (meshSettings && meshSettings->freezeRbWhileBaking && meshSettings->useThreadedCollisionBaking &&
        VoxPhysics::IsMeshCollider(collider) && !VoxPhysics::ColliderMesh(collider)) {
        engine::Rigidbody* body = VoxPhysics::BodyOn(Owner());
        // A body that is kinematic already is left alone and not marked, so BaseFrameSteps won't
        // release a body that content wanted kinematic.
        if (body && !VoxPhysics::IsKinematic(body)) {
            VoxPhysics::SetKinematic(body, true);
            unfreezeAfterBake = true;
        }
    }
    // VoxCollider compares the tags of the objects that collide, and the collider may sit on the
    // mesh child, so the child needs the same tag.
    if (engine::Transform* first = GetTransform().GetChild(0)) first->Owner().tag = Owner().tag;
}

// Creates only what is missing, so repeated calls are harmless. A changed mesherType or voxel size
// takes effect only after DisposeAll has dropped the old mesher. Needs the grid first, because the
// voxel size can depend on its dimensions.
void VoxelObjBase::CreateJobs() {
    if (!voxelData || !meshSettings) return;
    if (!mesher) {
        if (meshSettings->mesherType == MeshSettingsObj::MeshCalculationType::Parallel3)
            mesher = std::make_unique<TripleGreedyMesher>(GetSingleVoxelSize(), *voxelData);
        else
            mesher = std::make_unique<GreedyMesher>(GetSingleVoxelSize(), *voxelData);
    }
    if (!colliderBaker && meshSettings->useThreadedCollisionBaking &&
        VoxPhysics::IsMeshCollider(VoxPhysics::Get(targetCollider)))
        colliderBaker = std::make_unique<ColliderBaker>();
}

void VoxelObjBase::Create(bool editorMode) {
    if (!IsActiveAndEnabled()) return;
    if (!AssertVoxelObject()) {
        isValidObject = false;
        return;
    }
    // Lets the next SetMesh place the pivot again for the new object.
    pivotInit = false;
    if (!voxelData) {
        Log::Info("Trying to create a voxel object without a voxelData");
        return;
    }
    CreateJobs();
    if (!meshRegenerationActive) *meshRoutine = StartCoroutine(GenerateMesh(editorMode));
    // The editor path of GenerateMesh contains no wait, so the grid and mesher are not kept for
    // later frames.
    if (editorMode) DisposeAll();
    isCreated = true;
}

void VoxelObjBase::AssignVoxelData(std::unique_ptr<Data::VoxelData> data, bool editorMode) {
    if (meshRegenerationActive && MeshBuildRunning()) {
        // Taken when the running build ends; a later grid replaces one that is still waiting.
        pendingGrid->data = std::move(data);
        pendingGrid->editorMode = editorMode;
        return;
    }
    // A build that found no voxels ends with the flag still set and leaves it to the tear-down. A
    // grid arriving before that must clear it, or no new build would start.
    if (!MeshBuildRunning()) meshRegenerationActive = false;
    // Has to come before the new grid is stored, because it releases whatever voxelData holds. It
    // also drops the mesher, which was made for the old grid.
    DisposeAll();
    if (!data) {
        Log::Error("AssignVoxelData without valid voxeldata called!");
        isValidObject = false;
        return;
    }
    voxelData = std::move(data);
    objectDestructionRequested = false;  // a tear-down asked for the old grid would release this one
    if (calculateVoxelCount) {
        startVoxelCount = voxelData->GetActiveVoxelCount();
        currentVoxelCount = startVoxelCount;
    }
    isValidObject = true;
    meshRegenerationRequested = true;
    // The first grid, or the first after Clear, goes through Create with its checks and pivot
    // setup. Later ones only need new jobs, and the request set above starts their build in
    // BaseFrameSteps.
    if (!isCreated) Create(editorMode);
    else if (!editorMode) CreateJobs();
    onVoxelDataLoaded.Invoke(voxelData.get());
}

// Builds the mesh in two stages, face merging and then mesh data, waiting for each job frame by
// frame. In editor mode both run straight through. The grid or mesher may be released during any
// wait, so the mesher is tested again after each one.
engine::Routine VoxelObjBase::GenerateMesh(bool editorMode) {
    meshRegenerationActive = true;
    // If the routine is stopped or leaves early, the build counts as not done: the active flag
    // drops and a new build is requested.
    StopGuard guard{[this] {
        meshRegenerationActive = false;
        meshRegenerationRequested = true;
    }};
    if (calculateVoxelCount && voxelData) currentVoxelCount = voxelData->GetActiveVoxelCount();
    if (voxelData && !mesher) CreateJobs();
    // With no active voxels there is nothing to mesh; a null mesh makes SetMesh request the
    // tear-down outside editor mode.
    if (!voxelData || !voxelData->ActiveCountLarger(0) || !mesher) {
        guard.finished = true;
        SetMesh(nullptr, editorMode);  // the tear-down that follows clears meshRegenerationActive
        co_return;
    }
    mesher->Prepare(*voxelData);
    if (!editorMode) {
        do {
            co_await engine::NextFrame();
        } while (mesher && !mesher->IsGreedyJobFinished());
    }
    if (!mesher) co_return;  // released meanwhile: the guard asks for a new build

    // meshSettings needs no test of its own here, since CreateJobs makes a mesher only when
    // settings are assigned.
    if (editorMode || !meshSettings->meshConstructionJob) {
        auto mesh = mesher->CreateMeshInstantly();
        guard.finished = true;
        SetMesh(mesh, editorMode);
        meshRegenerationActive = false;
        co_return;
    }
    mesher->StartBuildMesh();
    do {
        co_await engine::NextFrame();
    } while (mesher && !mesher->IsMeshJobFinished());
    if (!mesher) co_return;
    auto mesh = mesher->CompleteMeshBuilding();
    co_await engine::NextFrame();
    // Set before SetMesh runs its listeners, so that a stop from this point on no longer queues
    // another build.
    guard.finished = true;
    SetMesh(mesh, editorMode);
    meshRegenerationActive = false;
}

void VoxelObjBase::TakePendingGrid() {
    if (!pendingGrid->data || MeshBuildRunning()) return;
    // Moved out before the call, so the waiting slot is already empty if a listener of
    // AssignVoxelData hands over yet another grid.
    std::unique_ptr<Data::VoxelData> data = std::move(pendingGrid->data);
    AssignVoxelData(std::move(data), pendingGrid->editorMode);
}

// Harmless when no build is running. Callers also use it to make sure that no routine resumes on a
// grid they are about to release.
void VoxelObjBase::StopMeshBuild() {
    if (!meshRoutine->IsRunning()) return;
    // Stopping runs the routine's guard, which would queue a new build: the caller clears the flags after this.
    const engine::RoutineHandle handle = *meshRoutine;
    *meshRoutine = {};
    StopCoroutine(handle);
}

void VoxelObjBase::SetMesh(std::shared_ptr<engine::Mesh> mesh, bool editorMode) {
    if (mesh != cMesh && !editorMode && cMesh) {
        std::shared_ptr<engine::Mesh> retired = std::move(cMesh);
        // The empty callback does its work through its capture: it holds the last shared_ptr to
        // the old mesh until the delay has passed.
        Invoke("ReleaseRetiredMesh", kRetiredMeshDelay, [retired] {});
    }
    cMesh = mesh;
    // Listeners see the result as built, which can be null or a mesh without vertices; the lines
    // below treat both as empty.
    onMeshGenerated.Invoke(mesh);

    if (!mesh || mesh->VertexCount() == 0) {
        if (!editorMode) objectDestructionRequested = true;
        mesh = nullptr;
    }
    engine::MeshFilter* filter = targetFilter.Get();
    if (filter) filter->mesh = mesh;

    // Placed once per Create, so the object does not jump when later removals shrink the bounds.
    // With bounds from (0,0,0) to (4,2,6) and a placement of 0.5 on each axis, the filter's child
    // moves to (-2,-1,-3), which puts the centre on the object's origin.
    if (!pivotInit) {
        pivotInit = true;
        if (setPivot && mesh && filter) {
            const engine::Bounds b = mesh->GetBounds();
            const Vector3 size = b.Size();
            const Vector3 lo = b.Min();
            filter->GetTransform().SetLocalPosition(-Vector3(lo.x + size.x * pivotPlacement.x,
                                                             lo.y + size.y * pivotPlacement.y,
                                                             lo.z + size.z * pivotPlacement.z));
        }
    }

    engine::Collider* collider = VoxPhysics::Get(targetCollider);
    if (!collider) return;
    if (mesh) {
        if (VoxPhysics::IsMeshCollider(collider)) {
            const bool background = meshSettings && meshSettings->useThreadedCollisionBaking;
            const uint32_t options = background ? meshSettings->cookingOptions : 0u;
            if (editorMode || !background) {
                VoxPhysics::SetColliderMesh(collider, mesh, options);
                ReleaseStaleContacts();
            } else {
                // The collider keeps its former shape until BaseFrameSteps has baked the new mesh,
                // so the ignored contacts stay in force as well.
                VoxPhysics::SetCookingOptions(collider, options);
                colliderBakeRequested = true;
            }
        } else if (VoxPhysics::IsBoxCollider(collider)) {
            VoxPhysics::SetBox(collider, mesh->GetBounds().center, mesh->GetBounds().Size());
            ReleaseStaleContacts();
        }
    } else {
        VoxPhysics::ClearCollider(collider);
        ReleaseStaleContacts();
    }
}

// Starts waiting work and collects finished bakes. Each request is cleared before its work starts,
// so one raised during the work survives and leads to another round.
void VoxelObjBase::BaseFrameSteps() {
    if (meshRegenerationRequested && !meshRegenerationActive) {
        meshRegenerationRequested = false;
        if (IsActiveAndEnabled()) {
            *meshRoutine = StartCoroutine(GenerateMesh(false));
            meshRegenerationActive = true;
        }
    }
    engine::Collider* collider = VoxPhysics::Get(targetCollider);
    if (colliderBakeRequested && !colliderBakeActive && VoxPhysics::IsMeshCollider(collider)) {
        colliderBakeRequested = false;
        if (!colliderBaker) colliderBaker = std::make_unique<ColliderBaker>();
        colliderBakeActive = true;
        // Bakes the newest mesh, so several requests raised during one bake collapse into a single
        // further bake.
        colliderBaker->BakeCollider(collider, cMesh);
    }
    if (colliderBakeActive && colliderBaker && colliderBaker->isCompleted()) {
        colliderBakeActive = false;
        colliderBaker->FinishBaking();
        // Only now does the collider have the shape without the removed cells, so spawned pieces
        // may touch it again.
        ReleaseStaleContacts();
        // Applies only to a body that Start froze, and only after its first bake; later bakes
        // leave the body moving.
        if (meshSettings && meshSettings->freezeRbWhileBaking && unfreezeAfterBake) {
            unfreezeAfterBake = false;
            VoxPhysics::SetKinematic(VoxPhysics::BodyOn(Owner()), false);
        }
    }
}

void VoxelObjBase::Update() {
    // Comes first because a waiting grid cancels a tear-down requested for the old one; in the
    // other order DestroyVoxObj would discard it.
    TakePendingGrid();
    // CanDestroyObject can put the tear-down off; the request stays set and is tried again next
    // frame.
    if (objectDestructionRequested && CanDestroyObject()) DestroyVoxObj();
    if (!isValidObject) return;
    BaseFrameSteps();
}

void VoxelObjBase::Clear() {
    // Must precede the flag resets, as stopping a running build sets meshRegenerationRequested
    // again.
    StopMeshBuild();
    meshRegenerationActive = false;
    meshRegenerationRequested = false;
    isValidObject = false;  // no grid until the next AssignVoxelData
    if (cMesh) {
        std::shared_ptr<engine::Mesh> retired = std::move(cMesh);
        Invoke("ReleaseRetiredMesh", kRetiredMeshDelay, [retired] {});
    }
    cMesh = nullptr;
    if (engine::MeshFilter* filter = targetFilter.Get()) filter->mesh = nullptr;
    if (engine::Collider* collider = VoxPhysics::Get(targetCollider)) VoxPhysics::ClearCollider(collider);
    ReleaseStaleContacts();
    // Sends the next AssignVoxelData through Create, which repeats the checks and the pivot
    // placement.
    isCreated = false;
    DisposeAll();
}

void VoxelObjBase::DestroyVoxObj() {
    StopMeshBuild();
    pendingGrid->data.reset();
    // Raised while the grid and mesh still exist, because listeners may read them:
    // Mod_DestroyParticleEffect takes a palette colour here and would get white after Clear.
    onVoxelDestroy.Invoke();
    objectDestructionRequested = false;
    isValidObject = false;
    meshRegenerationActive = false;
    colliderBakeActive = false;
    meshRegenerationRequested = false;
    colliderBakeRequested = false;
    Clear();
    if (!meshSettings) return;
    switch (meshSettings->emptyAction) {
        case MeshSettingsObj::EmptyAction::Deactive: Owner().SetActive(false); break;
        case MeshSettingsObj::EmptyAction::Destroy: engine::Destroy(&Owner()); break;
        // The object stays active but empty and can be given a new grid.
        case MeshSettingsObj::EmptyAction::None: break;
    }
}

// The mesher goes before the grid it was made from. Both may be missing, so repeated calls do
// nothing more.
void VoxelObjBase::DisposeAll() {
    if (mesher) mesher->Dispose();
    mesher.reset();
    if (voxelData) voxelData->Dispose();
    voxelData.reset();
}

// Reports the first problem found. The pivot rule exists because SetMesh moves the filter's
// transform: on the object itself that would shift the whole object instead of its mesh.
bool VoxelObjBase::AssertVoxelObject() {
    const char* error = nullptr;
    engine::MeshFilter* filter = targetFilter.Get();
    if (GetSingleVoxelSize() == 0) error = "Object scale can not be zero!";
    else if (!filter) error = "Target filter is null!";
    else if (!meshSettings) error = "Mesh settings not assigned!";
    else if (setPivot && &filter->Owner() == &Owner())
        error = "If setPivot is enabled the targetFilter needs to be on a child of the object!";
    if (!error) return true;
    Log::Error(error);
    return false;
}

// In Voxel mode objectScale is the edge of one cell. In Units mode it is the length of the grid's
// diagonal: a 3 x 4 x 12 grid has a diagonal of 13 cells, so a scale of 26 gives cells of 2.
// Without a grid, or with one of no size, the scale is returned as it is.
float VoxelObjBase::GetSingleVoxelSize() const {
    switch (scaleType) {
        case ScaleType::Voxel: return objectScale;
        case ScaleType::Units: {
            if (!voxelData) return objectScale;
            const engine::Vector3Int l = voxelData->length;
            const float diagonal = std::sqrt(static_cast<float>(l.x * l.x + l.y * l.y + l.z * l.z));
            return diagonal > 0 ? objectScale / diagonal : objectScale;
        }
    }
    Log::Error("Unknown scale type {0}", static_cast<int>(scaleType));
    // Zero makes AssertVoxelObject refuse the object.
    return 0;
}

engine::Color VoxelObjBase::GetColorFromVoxelData() const {
    if (!voxelData || voxelData->PaletteLength() == 0) return engine::Color::white;
    return (*voxelData->palette)[static_cast<size_t>(engine::Random::Range(0, voxelData->PaletteLength()))];
}

// Cells are stored x first, then y, then z. With xMax 4 and yMax 3 a layer has 12 cells, so index
// 17 gives x = 17 % 4 = 1, y = 5 / 4 = 1 and z = 17 / 12 = 1. Both sizes must be above zero.
engine::Vector3 VoxelObjBase::To3D(int index, int xMax, int yMax) {
    const int layer = xMax * yMax;
    return {static_cast<float>(index % xMax), static_cast<float>((index % layer) / xMax),
            static_cast<float>(index / layer)};
}

engine::Vector3 VoxelObjBase::To3D(int index) const {
    if (!voxelData) return Vector3::zero;
    return To3D(index, voxelData->length.x, voxelData->length.y);
}

// Inverse of To3D: (1,1,1) with sizes 4 and 3 gives 1 + (1 + 1 * 3) * 4 = 17. Coordinates must be
// whole, since a fraction in y or z is multiplied into other cells: y = 0.5 would add 2.
int VoxelObjBase::To1D(const engine::Vector3& p, int xMax, int yMax) {
    return static_cast<int>(p.x + (p.y + p.z * static_cast<float>(yMax)) * static_cast<float>(xMax));
}

engine::SceneObject* VoxelObjBase::SpawnAtCell(const engine::SceneObject& templateObject, const engine::Vector3& cell,
                                               engine::SceneObject* parent) {
    const float size = GetSingleVoxelSize();
    engine::MeshFilter* filter = targetFilter.Get();
    // Cell positions are relative to the mesh, which the pivot may have shifted away from the
    // object, so the filter's transform is used when there is one.
    const engine::Transform& frame = filter ? filter->GetTransform() : GetTransform();
    const Vector3 world = frame.TransformPoint(cell * size);
    engine::SceneObject* copy =
        engine::Instantiate(templateObject, world, GetTransform().Rotation(), parent ? &parent->transform : nullptr);
    // The copy sits in cells this object just gave up; until the re-mesh hands the collider its new shape, contacts
    // with it would only push the copy out of its own former place.
    engine::Collider* own = VoxPhysics::Get(targetCollider);
    const bool shapePending =
        meshRegenerationRequested || meshRegenerationActive || colliderBakeRequested || colliderBakeActive;
    if (copy && own && shapePending) {
        if (engine::Collider* piece = VoxPhysics::ColliderIn(*copy)) {
            VoxPhysics::IgnorePair(own, piece, true);
            // Remembered so that ReleaseStaleContacts can restore the pair once the collider has
            // its new shape.
            staleContacts->push_back(VoxPhysics::RefTo(piece));
        }
    }
    return copy;
}

void VoxelObjBase::ReleaseStaleContacts() {
    std::vector<engine::Ref<engine::Collider>> pieces;
    // Empties the list before the loop, so each pair is restored once; refs whose collider is gone
    // are skipped by IgnorePair.
    pieces.swap(*staleContacts);
    engine::Collider* own = VoxPhysics::Get(targetCollider);
    for (const engine::Ref<engine::Collider>& ref : pieces) VoxPhysics::IgnorePair(own, VoxPhysics::Get(ref), false);
}

void VoxelObjBase::QuickSetup(VoxelManager* manager) {
    if (!manager) {
        Log::Warning("Add a Voxel Manager to the scene, if you want to use quick setup");
        return;
    }
    // An existing filter means the object is already set up, so nothing is added or replaced.
    if (targetFilter.Get()) {
        Log::Info("Can not create a new target Filter, already exists!");
        return;
    }
    // The mesh goes on a child of its own, as setPivot requires.
    engine::SceneObject* child = engine::SceneObject::Create("Voxel Mesh", &GetTransform());
    child->transform.SetLocalPosition(Vector3::zero);
    targetFilter = child->AddComponent<engine::MeshFilter>();
    if (manager->standardCollider != VoxelManager::ColliderType::None)
        targetCollider = VoxPhysics::RefTo(
            VoxPhysics::AddMeshCollider(*child, manager->standardCollider == VoxelManager::ColliderType::Convex));
    else
        targetCollider = {};
    auto* renderer = child->AddComponent<engine::MeshRenderer>();
    if (manager->standardMaterial) renderer->SetSharedMaterial(manager->standardMaterial);
    renderer->shadowCastingMode = engine::ShadowCastingMode::On;
    // Shares the manager's settings object rather than copying it, so a change to it reaches the
    // other objects that use it.
    meshSettings = manager->standardMeshSettings;
}

}  // namespace Quarrix
