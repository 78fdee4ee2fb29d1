#pragma once
// A Quarrix voxel object: holds a grid, shows it as a mesh on a child object, keeps a collider in step with the
// mesh and owns the jobs that change or analyse the grid. IsolatedVoxelObj and DynamicVoxelObj build on it.
//
// Nothing here blocks the main thread on a job: each frame the object looks at its request flags, starts jobs and
// finishes those whose handles report completion. A mesh build runs as a routine over several frames (at least one
// per job, and one more before the mesh is set).
// Threading: main thread; the jobs run on workers over buffers their job objects own.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeOnly.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshFilter.h"
#include "voxel/jobs/quarrix/IVoxMesher.h"
#include "voxel/jobs/quarrix/VoxelData.h"
#include "voxel/quarrix/ColliderBaker.h"
#include "voxel/quarrix/MeshSettingsObj.h"

namespace engine {
class Collider;
}

namespace Quarrix {

class VoxelManager;

class VoxelObjBase : public engine::Behaviour<VoxelObjBase> {
public:
    /// How objectScale is read.
    enum class ScaleType { Voxel = 0, Units = 1 };

    VoxelObjBase() = default;
    /// Copies the scene data; the grid, jobs, mesh and flags start fresh.
    VoxelObjBase(const VoxelObjBase& other);
    ~VoxelObjBase() override;

    // Scene data.
    bool setPivot = true;                                       ///< move the mesh child so the pivot is the origin
    engine::Vector3 pivotPlacement{0.5f, 0.5f, 0.5f};           ///< pivot as a fraction of the mesh bounds
    ScaleType scaleType = ScaleType::Voxel;
    float objectScale = 1;  ///< voxel edge (Voxel) or grid diagonal (Units), in the mesh child's local units
    engine::Ref<engine::MeshFilter> targetFilter;               ///< shows the mesh; its transform is the grid's frame
    engine::Ref<engine::Collider> targetCollider;               ///< mesh collider, box collider or none
    std::shared_ptr<MeshSettingsObj> meshSettings;
    bool calculateVoxelCount = false;                           ///< keep the two counts below

    // Run-time state.
    bool pivotInit = false;            ///< the pivot was applied since the last Create
    int startVoxelCount = 0;           ///< active voxels when the grid was assigned
    int currentVoxelCount = 0;         ///< active voxels at the last mesh build
    std::unique_ptr<Data::VoxelData> voxelData;
    std::unique_ptr<IVoxMesher> mesher;
    std::unique_ptr<ColliderBaker> colliderBaker;
    std::shared_ptr<engine::Mesh> cMesh;
    bool isCreated = false;
    bool meshRegenerationActive = false;
    bool colliderBakeActive = false;
    bool meshRegenerationRequested = false;
    bool colliderBakeRequested = false;
    bool objectDestructionRequested = false;
    bool isValidObject = false;

    engine::Event<std::shared_ptr<engine::Mesh>> onMeshGenerated;  ///< each time a mesh (or none) is set
    engine::Event<Data::VoxelData*> onVoxelDataLoaded;           ///< at the end of AssignVoxelData
    engine::Event<> onVoxelDestroy;                              ///< when the object is torn down

    // Overridable steps, in the order of the component's design.
    void Start() override;
    virtual void CreateJobs();
    /// Prepares the jobs and builds the first mesh.
    virtual void Create(bool editorMode);
    /// Takes ownership of a grid (none: logged, the object becomes invalid). While a mesh build runs, the grid is
    /// kept and taken when the build ends.
    virtual void AssignVoxelData(std::unique_ptr<Data::VoxelData> data, bool editorMode);
    virtual engine::Routine GenerateMesh(bool editorMode);
    /// Empties mesh and collider, stops a running build and releases jobs and grid.
    virtual void Clear();
    /// Editor tool: makes the mesh child and takes the manager's standard settings.
    virtual void QuickSetup(VoxelManager* manager);
    /// Tears the object down (see the .cpp).
    virtual void DestroyVoxObj();
    virtual bool CanDestroyObject() { return true; }
    /// Releases the jobs and the grid; the collider baker is kept.
    virtual void DisposeAll();
    void Update() override;
    virtual bool AssertVoxelObject();

    void OnDestroy() override { DisposeAll(); }
    void OnApplicationQuit() override { DisposeAll(); }

    /// Edge length of one voxel in the mesh child's local units.
    float GetSingleVoxelSize() const;
    /// Active voxels of the grid.
    int ActiveVoxelCount() const { return voxelData ? voxelData->GetActiveVoxelCount() : 0; }
    /// A palette entry chosen uniformly at random (white without a palette).
    engine::Color GetColorFromVoxelData() const;
    /// Shows `mesh` (or none) and keeps collider and pivot in step with it.
    void SetMesh(std::shared_ptr<engine::Mesh> mesh, bool editorMode);

    // Index helpers.
    static engine::Vector3 To3D(int index, int xMax, int yMax);
    engine::Vector3 To3D(int index) const;
    static int To1D(const engine::Vector3& p, int xMax, int yMax);

    /// True while a mesh build routine runs.
    bool MeshBuildRunning() const { return meshRoutine->IsRunning(); }

protected:
    /// Steps 1 to 5 of the frame: tear-down, mesh request, collider bake start and finish.
    void BaseFrameSteps();
    /// The end of a build routine (finished or stopped): takes a grid that arrived meanwhile.
    void TakePendingGrid();
    /// Stops the running mesh build routine, if any.
    void StopMeshBuild();
    /// Copies a template at a grid cell of this object, with this object's rotation, under `parent`.
    /// While this object's collider still has its old shape (a re-mesh or bake is on its way), the copy does not
    /// collide with it until that shape is handed over.
    engine::SceneObject* SpawnAtCell(const engine::SceneObject& templateObject, const engine::Vector3& cell,
                                     engine::SceneObject* parent);
    /// The collider got a new shape (or none): pieces spawned in its old shape collide with it again.
    void ReleaseStaleContacts();

private:
    struct Pending {
        std::unique_ptr<Data::VoxelData> data;
        bool editorMode = false;
    };
    engine::RuntimeOnly<engine::RoutineHandle> meshRoutine;
    engine::RuntimeOnly<Pending> pendingGrid;
    bool unfreezeAfterBake = false;  ///< Start made the body kinematic for the first bake
    /// Colliders of pieces spawned inside the collider's old shape, ignored by it until the next hand-over.
    engine::RuntimeOnly<std::vector<engine::Ref<engine::Collider>>> staleContacts;
};

}  // namespace Quarrix

// Tear-down and running builds: DestroyVoxObj and Clear stop a running build routine before they release the
// mesher, so a build never resumes on a released mesher. A build routine stopped for any other reason (the
// component disabled or its object deactivated) clears its flag and asks for a new build, so the object builds
// again when it is enabled.
//
// Kinematic bodies: the start step makes a dynamic body kinematic until the first background bake ends; after
// a bake only a body that the start step froze becomes dynamic again, so a body that is kinematic by design stays so.
