#pragma once
// One destructible voxel object. When it starts it reads a VOX model from the package (`path`), turns each model
// into a grid (the first model here, the others into sibling objects), prepares the pre-computed fragments,
// gives its mesh child colliders and physics by its tag, and has the mesh built on worker jobs. Removals, the
// collapse of loose pieces and the voxel effects change the grid and then ask for a new mesh.
//
// Scene layout: the mesh child "VoxelModel <i>" (first child) sits at local (-0.5, 0.5, 0.5), turned -90 degrees
// about X, so the model's third axis (up in the file) points up; voxel coordinates are that child's local space.
// See voxel/shardel/README.md for the conventions and the behaviour in detail.
//
// Threading: main thread only. Mesh, fragment-selection and collapse jobs run on workers over copies of the grid;
// the routines here start them, poll them once per frame and take their results.

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/io/VoxFile.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector3Int.h"
#include "engine/physics/Collision.h"
#include "voxel/jobs/Allocator.h"
#include "voxel/shardel/CollapseBuilder.h"
#include "voxel/shardel/DestructionFragmentNRSettings.h"
#include "voxel/shardel/DestructionFragmentRSettings.h"
#include "voxel/shardel/DestructionGeneralSettings.h"
#include "voxel/shardel/DestructionPreFragmentSettings.h"
#include "voxel/shardel/DestructionSoundSettings.h"
#include "voxel/shardel/FragmentVoxel.h"
#include "engine/render/MeshFilter.h"
#include "voxel/shardel/ModelsInFilePreset.h"
#include "voxel/shardel/SettingsRecord.h"
#include "voxel/shardel/VoxelData.h"
#include "voxel/shardel/VoxelPhysics.h"
#include "voxel/shardel/VoxelSearchIndex.h"

namespace engine {
class Material;
}

namespace Shardel {

class MeshBuilder;
class MeshBuilderParallel;
class MeshBuilderSafe;
class FragmentBuilder;
class CollapseBuilder;

namespace detail {
/// Run-time state of a voxel object. A copy of the object (a template copy) starts with fresh state.
struct VoxelObjectState {
    VoxelObjectState() = default;
    VoxelObjectState(const VoxelObjectState&) : VoxelObjectState() {}
    VoxelObjectState& operator=(const VoxelObjectState&) { return *this; }
    ~VoxelObjectState();

    engine::Ref<engine::MeshFilter> meshFiler;                               ///< mesh holder of the mesh child
    engine::Ref<engine::Transform> fragmentParent;                   ///< "FragmentParent", parent of the table's fragments
    VoxelData data;                                                  ///< the live grid
    engine::Vector3Int length;                                       ///< model size X, Y, Z
    VoxelData dataCopy;                                              ///< the grid as loaded (with isResetable)
    bool activeRb = false;                                           ///< a rigid body was given (or ruled out); no more are added
    std::array<int, 4> arrayLength{};                                ///< size hints of the Normal and Fast builders
    std::vector<engine::Ref<engine::SceneObject>> activateOnRecalculation;  ///< shown when the next re-mesh ends
    std::vector<engine::Ref<engine::SceneObject>> staleContacts;  ///< pieces not touching the collider until the next re-mesh
    int destructionCount = 0;                                        ///< removal routines running
    engine::RoutineHandle recalculationI;                            ///< the last recorded re-mesh routine
    FragmentBuilder* fragmentBuilder = nullptr;                      ///< running fragment selection (owned by its removal)
    std::vector<engine::Ref<engine::Transform>> fragmentsT;          ///< pre-computed fragments by number
    std::unique_ptr<CollapseBuilder> collapseBuilder;                ///< running collapse search
    bool needsCollapsing = false;                                    ///< a removal asked for a collapse pass
    bool activeCollapsing = false;                                   ///< a collapse search is running
    bool turnOffTheSound = false;                                    ///< the next removal plays no sound
    bool pivotSet = false;                                           ///< the pivot has been placed
    engine::Vector3 pivotOffset;                                     ///< unused
    MeshBuilder* builder = nullptr;                                  ///< Normal builder last started, while it runs
    MeshBuilderParallel* parallelBuilder = nullptr;                  ///< Fast builder last started, while it runs
    MeshBuilderSafe* safeBuilder = nullptr;                          ///< Safe builder last started, while it runs

    bool loaded = false;                      ///< the grid came from a model
    VoxelSearchIndex search;                  ///< nearest-voxel search over `data`
    std::vector<int> collapseFlags;           ///< activity flags handed to the collapse search
};
}  // namespace detail

/// A destructible voxel object.
class VoxelObject : public engine::Behaviour<VoxelObject>, public detail::VoxelObjectState {
public:
    /// Where the model's origin is placed after the first mesh.
    enum class PivotType { Standard = 0, Center = 1, Min = 2 };
    /// Mesh builder of re-meshes.
    enum class GenerationType { Normal = 0, Safe = 1, Fast = 2 };
    /// Removal algorithm.
    enum class DestructionType { PassiveVoxelRemoval = 0, ActiveVoxelRemoval = 1, FragmentationRemoval = 2, PreCalculatedFragments = 3 };

    // Scene data.
    std::string path;                          ///< VOX file in the package; also the base of the fragment list name
    bool exportMesh = false;                   ///< unused (copied to extra model objects)
    bool startWithPhysics = false;             ///< the mesh child gets a rigid body when the model is finished
    bool createCollider = true;                ///< the mesh child gets a mesh collider following every re-mesh
    bool useConvexCollider = false;            ///< convex flag of that collider
    bool addVoxelCollider = false;             ///< the mesh child gets the contact forwarder
    float collisionScale = 1;                  ///< strength scale given to the contact forwarder
    bool buildEntire = true;                   ///< build every model of the file; false: only `buildModel`
    int buildModel = 0;                        ///< model built when `buildEntire` is false
    float objectScale = 1;                     ///< uniform local scale; also of fragments and removed cubes
    PivotType pivotType = PivotType::Standard; ///< where the origin goes after the first mesh
    bool useModelsRange = false;               ///< unused
    ModelsInFilePreset loadModelsRange;        ///< unused
    int loadingTime = 1;                       ///< most frames a re-mesh waits for its job before waiting on it
    std::shared_ptr<engine::Material> material;  ///< material of the mesh, fragments and removed cubes
    bool delayRecalculation = true;            ///< split-off objects stay hidden until the next re-mesh; removals wait a frame
    bool isResetable = false;                  ///< keep the loaded grid; fragments remember this object
    bool use32BitInt = false;                  ///< 32-bit mesh indices (larger meshes get them anyway)
    GenerationType generationType = GenerationType::Safe;  ///< builder of re-meshes
    bool scheduleParallel = false;             ///< Normal and Fast builders spread their items over workers
    Allocator allocator = Allocator::Persistent;  ///< allocation kind of job buffers
    bool collapse = false;                     ///< removals are followed by a collapse pass
    bool physicsOnCollapse = false;            ///< a large enough split-off gives the remaining object a body
    int collapsePhysicsLimit = 0;              ///< voxels a split-off piece must exceed for that
    float totalMass = 10;                      ///< kilograms of the whole grid; parts get mass by share of X * Y * Z
    float drag = 0;                            ///< drag of the object's and its parts' bodies
    float angularDrag = 0.05f;                 ///< angular drag, likewise
    RigidbodyConstraints constraints = RigidbodyConstraints::None;  ///< of the object's body and pre-computed fragments
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::Interpolate;  ///< of every body made here
    CollisionDetectionMode collisionMode = CollisionDetectionMode::Discrete;     ///< of the object's body and fragments
    bool destructible = false;                 ///< AddDestruction and OnVoxelCollision act only when set
    DestructionType destructionType = DestructionType::PreCalculatedFragments;  ///< removal algorithm
    bool relativeSize = false;                 ///< unused (copied to extra model objects)
    engine::Ref<engine::SceneObject> particle;  ///< effect template spawned by passive and active removals
    SettingsRecord<DestructionGeneralSettings> destructionGS;
    SettingsRecord<DestructionSoundSettings> destructionSS;
    SettingsRecord<DestructionFragmentNRSettings> destructionFNRS;
    SettingsRecord<DestructionFragmentRSettings> destructionFRS;
    SettingsRecord<DestructionPreFragmentSettings> destructionPFS;
    bool debug = false;                        ///< writes the debug log lines; paints pre-computed fragments
    bool destroyWhenFullyDestroyed = true;     ///< destroy the object when a re-mesh yields an empty mesh
    bool destroyDestructionPercentage = false; ///< removals raise onDestructionPercentage instead of onDestruction
    float destructionPercentage = 0;           ///< share of voxels removed, 1 - active / initialVoxelCount
    int initialVoxelCount = 0;                 ///< active voxels after loading (with destroyDestructionPercentage)
    engine::SceneEvent<engine::Vector3, float> onDestruction;                  ///< (hit point, strength) after a removal
    engine::SceneEvent<> onFullyDestructed;                                    ///< a re-mesh yielded an empty mesh
    engine::SceneEvent<> onModelRuntimeCreated;                                ///< after each successful mesh
    engine::SceneEvent<engine::Vector3, float, float> onDestructionPercentage;  ///< (point, strength, percentage)
    bool notBuildOnStart = false;              ///< skip loading when the object starts

    VoxelObject() = default;

    // Loading and meshing.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;
    /// Builds the models of a file.
    void DrawVoxelFile(const engine::VoxFile& file);
    /// Grid, fragment table and finish for model `modelIndex`; false when the model's voxels do not fit its size.
    bool BuildModel(const engine::VoxFile& file, int modelIndex);
    /// Colliders, physics and tag rules on the mesh child, then the first mesh.
    void FinishModel();
    /// The re-mesh routine: builds a mesh of the grid and shows it on `holder`.
    engine::Routine CreateVoxelMesh(engine::Ref<engine::MeshFilter> holder, bool forceSafe);
    /// Places the pivot once.
    void ProcessPivot();
    /// Active voxels of the grid.
    int GetVoxelCount();
    /// Stops the recorded re-mesh routine (its jobs go with it).
    void QuitRecalculation();
    /// Finishes and releases the running jobs: the mesh builders and the fragment selection (their routines
    /// then find no result) and the collapse search.
    void ForceJobDispose();
    /// Waits for the recorded re-mesh, then starts and records a new one.
    engine::Routine ChangeColorInASchedule();

    // Voxel effects (VoxelObjectEffects.cpp).
    /// The nanite effect: eats the model cluster by cluster around `point` (mesh-child space), painting voxels
    /// green before they vanish, then hands over to the clean-up. The caller runs the routine.
    engine::Routine DeleteModelStepByStep(engine::Vector3 point);
    /// The nanite clean-up: removes every voxel left in index order, batch by batch, then destroys the object.
    engine::Routine DeleteTheRestOfTheModelAfterNanites();
    /// GetNearestVoxel over the active voxels that are not pure green.
    int GetNearestVoxelForNanites(engine::Vector3 point, float maxDistance);
    /// A random active face neighbour of `voxel`, green or not, or -1.
    int GetRandomNeighboarForNanites(int voxel);
    /// Gives every active voxel `color` (alpha included) and re-meshes; only for block tags.
    void ChangeColorOfBlock(engine::Color color);
    /// Back to the loaded grid with no removal or job running; fragments put back or destroyed.
    void ResetModel(bool removeFragments);
    /// True when at least one voxel is active.
    bool Exists();

    // Removal.
    /// ComputeCollision when `destructible`; a reach of -1 is the object's maxVoxelDistance.
    void AddDestruction(float strength, engine::Vector3 point, engine::Vector3 normal, float overrideMax = -1);
    /// Starts a removal when the strength is above minCollisionMag (whatever `destructible` says).
    void ComputeCollision(float relativeVel, engine::Vector3 point, engine::Vector3 normal, float overrideMax);
    /// True when a removal with these arguments would find a voxel; logs "voxels found!" or "0 voxels found!".
    bool VoxelInArea(float relativeVel, engine::Vector3 point, engine::Vector3 normal, float overrideMax);
    /// ComputeCollision(force * scale, point, normal, -1) when `destructible`.
    void OnVoxelCollision(float force, engine::Vector3 point, engine::Vector3 normal, float scale);
    /// The contact forwarder's entries: the first contact's point and normal, with `force` or the length of the
    /// relative velocity as the strength (times `scale`); a contact without points does nothing.
    void OnVoxelCollision(float force, const engine::Collision& contact, float scale);
    void OnVoxelCollision(const engine::Collision& contact, float scale);
    /// The next removal plays no sound.
    void TurnOffTheSoundOfDestruct() { turnOffTheSound = true; }
    /// The nearest active voxel to `point` (mesh-child space) within `maxDistance` and below a squared distance
    /// of 999, the lowest index on ties; -1 when none.
    int GetNearestVoxel(engine::Vector3 point, float maxDistance);
    /// A random active face neighbour of `voxel` that is not pure green, or -1.
    int GetRandomNeighboar(int voxel);
    /// The removal routine.
    engine::Routine CreateDestruction(float relativeVel, engine::Vector3 point, engine::Vector3 normal, float overrideMax);

    // Pre-computed fragments.
    /// The fragment table of model `modelIndex`: from its list file, else computed.
    void PrecalculateFragments(int modelIndex);
    /// Builds the table from list text.
    void ProcessFragments(std::string_view text);
    /// Computes fragments from random spheres and builds the table.
    void LoadFragments();
    /// Start voxel of the next run-time fragment, or -1 (see FragmentSeedSearch).
    static int GetNext(const VoxelData& grid);

    // Grid access for removals and effects; they keep the nearest-voxel search in step.
    /// Writes the removed voxel (black, inactive) at `index`.
    void RemoveVoxel(int index);
    /// Sets the active flag of `index`, keeping its colour.
    void SetVoxelActive(int index, bool active);
    /// Call after changing `data` in any other way (or replacing it).
    void GridChanged() { search.Invalidate(); }
    /// The mesh child (the mesh holder's object), or this object when there is none.
    engine::Transform& MeshSpace() const;

    // Helpers.
    static engine::Vector3 To3D(long long index, int X, int Y);
    int To1D(engine::Vector3 position) const;
    static engine::Vector3 GetMinV3(std::span<const FragmentVoxel> voxels);
    engine::Vector3 GetMinV3I(std::span<const int> indices) const;

    /// Name of the mesh child of model `index`.
    static std::string MeshChildName(int index) { return "VoxelModel " + std::to_string(index); }

private:
    void CreateMeshChild(int modelIndex);
    void NotifyOwner();
    void LogDebug(std::string_view text) const;
    VoxelPhysics::BodySettings OwnBody() const;
    VoxelPhysics::BodySettings PartBody(int voxels) const;
    float Reach(float overrideMax) const;
    engine::Quaternion FragmentRotation() const;
    std::vector<FragmentVoxel> VoxelList(std::span<const int> indices) const;
    void BuildFragmentObject(int number, std::span<const int> indices);
    void ThrowCube(int voxel, engine::Vector3 normal);
    void SpawnEffect(engine::Vector3 point, engine::Vector3 normal, engine::Color color);
    void MakeFragment(std::vector<FragmentVoxel> voxels, engine::Vector3 normal);
    void ReleaseFragment(int slot, engine::Vector3 normal, bool countdown);
    bool IsSelectable(int slot) const;
    void CreateFragmentParent();
    void AddPhysicsToSelf();
    void ApplyCollapse(const std::vector<int>& result);
    void ShowAfterRecalculation();
    /// Lets the pieces split off since the last re-mesh touch the object's collider again.
    void ReleaseStaleContacts();
};

}  // namespace Shardel
