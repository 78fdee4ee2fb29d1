/*
 * Carries a removal request from acceptance to spawned fragments. AddDestruction checks the
 * request, asks the listeners and starts a coroutine, which waits for the destructor's cell list,
 * hands the grid to the fragmenter, empties the cells and asks for a mesh build and labelling.
 * Update later polls the fragmenter, and FinishFragmenting spawns what it made. destructionActive
 * and fragmenterActive keep the object busy over these frames, while the two isolator locks hold
 * back the base class until the grid is consistent again.
 */
#include "voxel/quarrix/DynamicVoxelObj.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "voxel/jobs/quarrix/SingleFragmenter.h"
#include "voxel/jobs/quarrix/SphereFragmenter.h"
#include "voxel/jobs/quarrix/VoxelDestructor.h"
#include "voxel/jobs/quarrix/VoxelFragmenter.h"
#include "voxel/quarrix/DestroyFragmentAfterTime.h"
#include "voxel/quarrix/VoxelManager.h"

namespace Quarrix {

using engine::Log;
using engine::Vector3;
using Mode = DynSettings::DestructionMode;

namespace {

/// Clears the removal's flags when its routine is stopped before its end.
struct RemovalGuard {
    DynamicVoxelObj* object;
    // Set on the normal path just before the flags are cleared there. Each early co_return leaves
    // it false and relies on the destructor for the clearing.
    bool finished = false;
    ~RemovalGuard() {
        if (finished) return;
        object->destructionActive = false;
        object->lockIsolatorRun = false;
        object->lockIsolatorRebuild = false;
    }
};

}  // namespace

// Only the settings are taken over here. Jobs, busy flags, listeners and the running routine
// belong to one object, so the copy starts with none of them.
DynamicVoxelObj::DynamicVoxelObj(const DynamicVoxelObj& other)
    : Behaviour(other), dynamicSettings(other.dynamicSettings) {}

// Creates only what is missing, so it can be called again, as the removal routine does when it
// finds no destructor. Without a grid or settings it adds nothing. Remove mode leaves fragmenter
// null, and the code that uses it tests for that.
void DynamicVoxelObj::CreateJobs() {
    IsolatedVoxelObj::CreateJobs();
    if (!voxelData || !dynamicSettings) return;
    if (!destructor) destructor = std::make_unique<VoxelDestructor>(voxelData->length);
    if (!fragmenter) {
        switch (dynamicSettings->destructionMode) {
            case Mode::VoxelFragment: fragmenter = std::make_unique<VoxelFragmenter>(*voxelData); break;
            case Mode::SphereBasedFragments: fragmenter = std::make_unique<SphereFragmenter>(*voxelData); break;
            case Mode::SingleFragment: fragmenter = std::make_unique<SingleFragmenter>(*voxelData); break;
            case Mode::Remove: break;
        }
    }
}

void DynamicVoxelObj::QuickSetup(VoxelManager* manager) {
    IsolatedVoxelObj::QuickSetup(manager);
    if (manager) dynamicSettings = manager->standardDynamicSettings;
}

void DynamicVoxelObj::DestroyVoxObj() {
    if (removalRoutine->IsRunning()) {
        // The handle is copied out and the member cleared before the stop, so removalRoutine no
        // longer refers to a routine that is being torn down.
        const engine::RoutineHandle handle = *removalRoutine;
        *removalRoutine = {};
        StopCoroutine(handle);
    }
    destructionActive = false;
    fragmenterActive = false;
    lockIsolatorRun = false;
    lockIsolatorRebuild = false;
    IsolatedVoxelObj::DestroyVoxObj();
}

void DynamicVoxelObj::DisposeAll() {
    if (destructor) destructor->Dispose();
    destructor.reset();
    if (fragmenter) fragmenter->Dispose();
    fragmenter.reset();
    IsolatedVoxelObj::DisposeAll();
}

void DynamicVoxelObj::Update() {
    IsolatedVoxelObj::Update();
    if (fragmenterActive) {
        // If the job object is gone, nothing will ever report completion. Left set, the flag would
        // refuse every later request and keep CanDestroyObject false.
        if (!fragmenter) fragmenterActive = false;
        else if (fragmenter->IsFinished()) FinishFragmenting();
    }
}

bool DynamicVoxelObj::AssertVoxelObject() {
    if (!dynamicSettings) {
        Log::Error("No dynamic Voxel object settings assigned!");
        return false;
    }
    return IsolatedVoxelObj::AssertVoxelObject();
}

bool DynamicVoxelObj::AddDestruction(const DestructionData& data, const FragmenterSettings& settings) {
    // The cheap refusals come before the event, so listeners hear only of requests that the object
    // could carry out. Nothing has been changed up to the point where a listener can still block.
    if (destructionActive || fragmenterActive || !isValidObject || !data.IsValidData()) return false;
    if (!IsActiveAndEnabled()) return false;  // the removal could never run
    VoxDestructionEventArgs args;
    args.DestructionDate = data;
    onShardel.Invoke(this, args);
    if (args.BlockDestruction) return false;
    // Locks and busy flag go up before the coroutine starts, so no labelling can begin on a grid
    // that is about to change and a second request in the same frame is turned away.
    lockIsolatorRun = true;
    lockIsolatorRebuild = true;
    lastDestructionPoint = data.start;
    destructionActive = true;
    *removalRoutine = StartCoroutine(_AddDestruction(data, settings));
    return true;
}

bool DynamicVoxelObj::AddDestruction_Sphere(const Vector3& position, float sphereRadius, const FragmenterSettings&) {
    return AddDestruction(DestructionData(DestructionData::DestructionType::Sphere, position, Vector3::zero, sphereRadius));
}

bool DynamicVoxelObj::AddDestruction_Cube(const Vector3& position, float cubeHalfExtends, const FragmenterSettings&) {
    return AddDestruction(DestructionData(DestructionData::DestructionType::Cube, position, Vector3::zero, cubeHalfExtends));
}

bool DynamicVoxelObj::AddDestruction_Line(const Vector3& start, const Vector3& end, float radius,
                                          const FragmenterSettings&) {
    return AddDestruction(DestructionData(DestructionData::DestructionType::Line, start, end, radius));
}

bool DynamicVoxelObj::CheckIsVoxelsInArea(const Vector3&, const Vector3&, float, const FragmenterSettings&) {
    return true;
}

// Goes through the mesh filter's transform when there is one, otherwise through the object's own.
// With a voxel size of 0.5, the local point (1, 2, 3) becomes cell position (2, 4, 6). A size of 0
// divides by 1 instead.
Vector3 DynamicVoxelObj::WorldToVoxel(const Vector3& world) const {
    const float size = GetSingleVoxelSize();
    const engine::MeshFilter* filter = targetFilter.Get();
    const engine::Transform& frame = filter ? filter->GetTransform() : GetTransform();
    return frame.InverseTransformPoint(world) / (size != 0 ? size : 1.0f);
}

// Both records are taken by value because the coroutine outlives the call: references to the
// caller's temporaries would dangle after the first suspension.
engine::Routine DynamicVoxelObj::_AddDestruction(DestructionData data, FragmenterSettings settings) {
    RemovalGuard guard{this};
    data.start = WorldToVoxel(data.start);
    // Only a line has a meaningful second point. The radius is not converted, since it is already
    // counted in cells.
    if (data.destructionType == DestructionData::DestructionType::Line) data.end = WorldToVoxel(data.end);
    if (!destructor) CreateJobs();
    if (!destructor) co_return;
    destructor->Prepare(data);
    // At least one frame, however fast the job: every request of the same frame meets a busy object.
    do {
        co_await engine::NextFrame();
    } while (destructor && !destructor->isFinished());
    // Checked again after the wait, because DisposeAll may have reset the job while the routine
    // was suspended.
    if (!destructor || !voxelData) co_return;

    const NativeArray<int>& list = destructor->GetData();
    const int n = static_cast<int>(list.size());
    const int cells = voxelData->CellCount();
    int taken = 0;  // listed cells that hold a voxel
    for (int index : list)
        if (index >= 0 && index < cells && voxelData->voxels[static_cast<size_t>(index)].active != 0) ++taken;

    const Mode mode = dynamicSettings->destructionMode;
    bool whole = false;
    if (mode == Mode::Remove) {
        // Taking every remaining voxel means the object goes as a whole: with 12 voxels left and
        // 12 taken, ActiveCountLarger(12) is false and whole is true. With 13 left, the normal
        // path runs.
        whole = taken >= 1 && !voxelData->ActiveCountLarger(taken);
    } else if (mode == Mode::SphereBasedFragments) {
        const auto* sphere = std::get_if<SphereFragmenterData>(&settings);
        const int m = sphere ? sphere->minSphereRadius : dynamicSettings->defaultSphereSettings.minSphereRadius;
        // Example with m = 5: an object of 4 voxels, hit by a request that lists 30 cells and
        // takes 2 voxels, goes whole. A request listing only 5 cells does not meet n > m and
        // removes just its cells.
        whole = taken >= 1 && !voxelData->ActiveCountLarger(m) && n > m;
    }
    if (whole) {
        objectDestructionRequested = true;
        co_return;  // the guard clears the flags and locks
    }

    if (mode != Mode::Remove) {
        if (mode == Mode::SphereBasedFragments && !std::holds_alternative<SphereFragmenterData>(settings))
            settings = dynamicSettings->defaultSphereSettings;
        if (mode == Mode::VoxelFragment && !std::holds_alternative<VoxelFragmenterData>(settings))
            settings = dynamicSettings->defaultVoxelSettings;
        // Must come before the loop that empties the cells: the fragmenter is given the grid while
        // the listed voxels are still in it.
        if (fragmenter && fragmenter->StartFragmenting(*voxelData, list, settings)) fragmenterActive = true;
    }
    for (int index : list)
        if (index >= 0 && index < cells) voxelData->voxels[static_cast<size_t>(index)] = Data::Voxel::emptyVoxel;
    // Listeners run while destructionActive is still set, so a removal requested from inside one
    // is refused.
    onVoxelsRemoved.Invoke(list);

    guard.finished = true;
    destructionActive = false;
    lockIsolatorRun = false;
    lockIsolatorRebuild = false;
    // A request that listed no cells left the grid as it was, so it needs neither a new mesh nor
    // labelling.
    if (n >= 1) {
        meshRegenerationRequested = true;
        if (isoSettings && isoSettings->isolationMode != IsoSettings::IsolationMode::None) isolatorRequested = true;
    }
}

void DynamicVoxelObj::ChangeColor(const engine::Color& color) {
    if (!voxelData) return;
    // An empty palette still yields one entry, so the new palette is never empty.
    const size_t entries = static_cast<size_t>(std::max(1, voxelData->PaletteLength()));
    voxelData->palette = std::make_shared<Data::Palette>(entries, color);
    Log::Info("ChangeBlockColor");
    // Read before Create, so that it tells of a build that began with the old palette.
    const bool building = MeshBuildRunning();
    Create(false);
    if (building) meshRegenerationRequested = true;
}

// Handles two kinds of result: chunk grids with a position each, or bare positions for one-voxel
// fragments. The busy flag drops first, so the object accepts requests again whichever return is
// taken.
void DynamicVoxelObj::FinishFragmenting() {
    fragmenterActive = false;
    if (!fragmenter || !voxelData) return;
    std::vector<Vector3> positions;
    FragmentGrids grids = fragmenter->CreateFragments(*voxelData, positions);
    engine::SceneObject* parent = fragmentParent.Get();
    const float voxelSize = GetSingleVoxelSize();

    if (!grids.empty()) {
        engine::SceneObject* templateObject = dynamicSettings->fragmentTemplate.Get();
        if (!templateObject) {
            Log::Error("No fragment template assigned; fragments are dropped");
            return;
        }
        const bool block = Owner().CompareTag("block");
        int current = -1;  // counted once: every chunk reports the same numbers
        for (size_t i = 0; i < grids.size(); ++i) {
            engine::SceneObject* copy = SpawnAtCell(*templateObject, positions[i], parent);
            if (!copy) continue;
            copy->AddComponent<DestroyFragmentAfterTime>();
            if (auto* voxelObject = copy->GetComponent<VoxelObjBase>()) {
                // Scale and parent are set before the grid is handed over, so they are in place by
                // the time the fragment receives its data. After the move, grids[i] is null and
                // must not be used.
                voxelObject->scaleType = ScaleType::Voxel;
                voxelObject->objectScale = voxelSize;
                if (auto* isolated = dynamic_cast<IsolatedVoxelObj*>(voxelObject))
                    isolated->fragmentParent = fragmentParent;
                voxelObject->AssignVoxelData(std::move(grids[i]), false);
            }
            // Raised after the grid was assigned, so listeners such as DestructionForce get a
            // fragment that already has its data.
            onFragmentSpawned.Invoke(copy);
            if (block && !onVoxsRemovedReturnCurActiveVoxs.Empty()) {
                if (current < 0) current = ActiveVoxelCount();
                // A start count of 0 is replaced by the current count: with 40 voxels left,
                // listeners get (40, 40) and can divide by the second number.
                onVoxsRemovedReturnCurActiveVoxs.Invoke(current, startVoxelCount != 0 ? startVoxelCount : current);
            }
        }
        return;
    }
    // Reached only when no grids came back. Positions alone are not enough: the fragmenter must
    // also say that they stand for one-voxel fragments.
    if (positions.empty() || !fragmenter->UseVoxelFragments()) return;
    engine::SceneObject* voxelTemplate = dynamicSettings->voxelTemplate.Get();
    if (!voxelTemplate) {
        Log::Error("No voxel fragment template assigned; fragments are dropped");
        return;
    }
    for (const Vector3& cell : positions) {
        engine::SceneObject* copy = SpawnAtCell(*voxelTemplate, cell, parent);
        if (!copy) continue;
        // The template is scaled to one cell of this object, so a unit cube fills exactly the
        // place of the removed voxel.
        copy->transform.SetLocalScale(Vector3(voxelSize, voxelSize, voxelSize));
        onFragmentSpawned.Invoke(copy);
    }
}

}  // namespace Quarrix
