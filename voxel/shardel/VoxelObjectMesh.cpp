// Meshing: the re-mesh routine, the pivot and the job clean-up.
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "voxel/shardel/CollapseBuilder.h"
#include "voxel/shardel/FragmentBuilder.h"
#include "voxel/shardel/MeshBuilder.h"
#include "voxel/shardel/MeshBuilderParallel.h"
#include "voxel/shardel/MeshBuilderSafe.h"
#include "voxel/shardel/VoxelObject.h"
#include "voxel/shardel/VoxelStruct.h"

namespace Shardel {

namespace {

// Names a re-mesh routine's builder in the object's field while the routine holds it.
template <class B>
struct BuilderSlot {
    engine::Ref<VoxelObject> object;
    B* VoxelObject::*field;
    B* held = nullptr;
    // Also runs when the routine is destroyed while suspended, so a stopped routine leaves no
    // dangling pointer in the object.
    ~BuilderSlot() { Clear(); }
    void Hold(B* b) {
        held = b;
        if (VoxelObject* o = object.Get()) o->*field = b;
    }
    void Clear() {
        // Another routine may have put its own builder in the field since, so only the builder
        // held here is taken out.
        if (VoxelObject* o = object.Get(); o && held && o->*field == held) o->*field = nullptr;
        held = nullptr;
    }
};

}  // namespace

// Starts one builder, gives its jobs frames to finish, then swaps the new mesh into the holder and
// the collider. There are three outcomes: a filled mesh is shown, an empty one is taken as full
// destruction, and a null one keeps the current mesh.
engine::Routine VoxelObject::CreateVoxelMesh(engine::Ref<engine::MeshFilter> holder, bool forceSafe) {
    std::shared_ptr<engine::Mesh> previous = holder ? holder->mesh : nullptr;
    std::unique_ptr<MeshBuilderSafe> safe;
    std::unique_ptr<MeshBuilder> normal;
    std::unique_ptr<MeshBuilderParallel> fast;
    // The slots are declared after the builders so that they are destroyed first: the object's
    // field is cleared while the builder it names still exists.
    BuilderSlot<MeshBuilderSafe> safeSlot{this, &VoxelObject::safeBuilder};
    BuilderSlot<MeshBuilder> normalSlot{this, &VoxelObject::builder};
    BuilderSlot<MeshBuilderParallel> fastSlot{this, &VoxelObject::parallelBuilder};

    if (forceSafe || generationType == GenerationType::Safe) {
        safe = std::make_unique<MeshBuilderSafe>();
        safeSlot.Hold(safe.get());
        safe->StartMeshDrawing(data, allocator);
    } else if (generationType == GenerationType::Normal) {
        normal = std::make_unique<MeshBuilder>();
        normalSlot.Hold(normal.get());
        normal->StartMeshDrawing(data, arrayLength, allocator, scheduleParallel);
    } else if (generationType == GenerationType::Fast) {
        fast = std::make_unique<MeshBuilderParallel>();
        fastSlot.Hold(fast.get());
        fast->StartMeshDrawing(data, arrayLength, allocator, scheduleParallel);
    }

    std::shared_ptr<engine::Mesh> mesh;
    if (safe || normal || fast) {
        auto done = [&] {
            return safe ? safe->IsCompleted() : (normal ? normal->IsCompleted() : fast->IsCompleted());
        };
        // Checked before each wait: with loadingTime 3 and jobs that stay busy it waits three
        // frames, and with 0 none. After that the mesh is fetched whether or not the jobs are
        // done.
        for (int i = 0; i < loadingTime && !done(); ++i) co_await engine::NextFrame();
        if (safe) mesh = safe->GetVoxelObject(use32BitInt);
        if (normal) mesh = normal->GetVoxelObject(use32BitInt);
        if (fast) mesh = fast->GetVoxelObject(use32BitInt);
        // The fields are emptied before the builders are freed, and before ForceJobDispose below,
        // which then reaches only builders that other code still holds.
        safeSlot.Clear();
        normalSlot.Clear();
        fastSlot.Clear();
        safe.reset();
        normal.reset();
        fast.reset();

        engine::SceneObject& child = holder ? holder->Owner() : MeshSpace().Owner();
        if (mesh && (mesh->VertexCount() == 0 || mesh->IndexCount() == 0)) {
            onFullyDestructed.Invoke();
            ForceJobDispose();
            if (destroyWhenFullyDestroyed) {
                engine::Destroy(&Owner());
            } else {
                destructible = false;
                if (engine::MeshFilter* h = holder.Get()) h->mesh.reset();
                if (createCollider) VoxelPhysics::SetMeshColliderMesh(child, nullptr);
            }
            co_return;
        }
        if (mesh) {
            engine::SceneObject& target = holder ? holder->Owner() : MeshSpace().Owner();
            if (engine::MeshFilter* h = holder.Get()) h->mesh = mesh;
            // Comes after the mesh is assigned, since ProcessPivot reads it back through meshFiler
            // and would return early on a first build without it.
            ProcessPivot();
            if (createCollider) {
                VoxelPhysics::SetMeshColliderMesh(target, mesh);
                // Contacts come back only once the collider has its new mesh; any earlier and the
                // pieces would meet the old shape.
                ReleaseStaleContacts();
            }
            if (debug)
                engine::Log::Info("Finished Building Mesh: verts {0}, triangles {1}, uvs {2}, color {3}",
                                  mesh->VertexCount(), mesh->IndexCount(), static_cast<int>(mesh->Uvs().size()),
                                  static_cast<int>(mesh->Colors().size()));
        }
        // No mesh (the build failed or its jobs were released): the current mesh stays.
    }
    // Reached with a null mesh too, so pieces waiting for this re-mesh appear even when the build
    // failed.
    ShowAfterRecalculation();
    if (mesh) onModelRuntimeCreated.Invoke();
    previous.reset();
}

void VoxelObject::ReleaseStaleContacts() {
    std::vector<engine::Ref<engine::SceneObject>> pieces;
    pieces.swap(staleContacts);
    engine::SceneObject& child = MeshSpace().Owner();
    for (const engine::Ref<engine::SceneObject>& ref : pieces)
        if (engine::SceneObject* piece = ref.Get()) VoxelPhysics::IgnoreMeshColliders(child, *piece, false);
}

void VoxelObject::ShowAfterRecalculation() {
    if (!delayRecalculation) return;
    std::vector<engine::Ref<engine::SceneObject>> shown;
    shown.swap(activateOnRecalculation);
    for (const engine::Ref<engine::SceneObject>& ref : shown) {
        engine::SceneObject* object = ref.Get();
        if (!object) continue;
        // A fragment whose mesh is still being built shows itself once it has it.
        if (auto* piece = object->GetComponent<VoxelStruct>(); piece && piece->IsBuilding()) {
            piece->ShowWhenBuilt();
            continue;
        }
        object->transform.Root().Owner().SetActive(true);
    }
}

void VoxelObject::ProcessPivot() {
    if (pivotSet) return;
    engine::MeshFilter* holder = meshFiler.Get();
    if (!holder || !holder->mesh) return;
    // Set only once a mesh exists, so earlier calls can try again. After that the pivot is left
    // alone, or each re-mesh would shift the child again.
    pivotSet = true;
    holder->mesh->RecalculateBounds();
    if (pivotType == PivotType::Standard) return;
    const engine::Bounds bounds = holder->mesh->GetBounds();
    // Center minus extents is the lowest corner: center (2, 3, 1) with extents (2, 3, 1) gives (0,
    // 0, 0).
    const engine::Vector3 p = pivotType == PivotType::Center ? bounds.center : bounds.center - bounds.extents;
    engine::Transform& child = holder->Owner().transform;
    // Take p = (2, 3, 1), a child at its parent's origin, and both unrotated and unscaled at the
    // world origin. The child moves to (2, 3, 1), the sign flip takes it to (-2, -3, -1) and the
    // last step to (-2.5, -2.5, -0.5).
    child.SetPosition(child.TransformPoint(p));
    child.SetLocalPosition(-child.LocalPosition());
    child.SetLocalPosition(child.LocalPosition() + engine::Vector3(-0.5f, 0.5f, 0.5f));
}

void VoxelObject::QuitRecalculation() {
    // Only the stopped routine's own jobs go with it; jobs other routines still wait for are left alone.
    if (recalculationI) StopCoroutine(recalculationI);
}

void VoxelObject::ForceJobDispose() {
    if (builder) builder->Dispose();
    if (safeBuilder) safeBuilder->Dispose();
    if (parallelBuilder) parallelBuilder->Dispose();
    if (fragmentBuilder) fragmentBuilder->Dispose();
    if (collapseBuilder) collapseBuilder->Dispose();
}

engine::Routine VoxelObject::ChangeColorInASchedule() {
    // Copied because the member may name another routine by the time this one resumes.
    const engine::RoutineHandle last = recalculationI;
    if (last) co_await last;
    recalculationI = StartCoroutine(CreateVoxelMesh(meshFiler, false));
}

}  // namespace Shardel
