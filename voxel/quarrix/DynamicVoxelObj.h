#pragma once
// The voxel object the game's components use: it accepts removal requests (sphere, cube, line), lists the cells
// on a worker, empties them, and breaks the removed voxels into fragments by its settings; isolation of loose
// parts and the mesh rebuild follow.
//
// A request is accepted or refused at once; the removal runs over a few frames (at least one, so every later
// request of the same frame is refused). While a removal or its fragmenting runs, further requests are refused.
// Threading: main thread; the shape and fragmenter jobs run on workers over their job objects' buffers.

#include <memory>

#include "engine/math/Color.h"
#include "voxel/jobs/quarrix/IDestructor.h"
#include "voxel/jobs/quarrix/IFragmenter.h"
#include "voxel/quarrix/DynSettings.h"
#include "voxel/quarrix/IsolatedVoxelObj.h"
#include "voxel/quarrix/VoxDestructionEventArgs.h"

namespace Quarrix {

class DynamicVoxelObj : public engine::Behaviour<DynamicVoxelObj, IsolatedVoxelObj> {
public:
    DynamicVoxelObj() = default;
    DynamicVoxelObj(const DynamicVoxelObj& other);

    std::shared_ptr<DynSettings> dynamicSettings;
    bool destructionActive = false;  ///< a removal is in progress
    bool fragmenterActive = false;   ///< a fragmenter job runs
    std::unique_ptr<IDestructor> destructor;
    std::unique_ptr<IFragmenter> fragmenter;
    engine::Vector3 lastDestructionPoint;  ///< world position of the last accepted request

    /// Raised with the object before a request is accepted; a listener may refuse it.
    engine::Event<DynamicVoxelObj*, VoxDestructionEventArgs&> onShardel;
    /// The listed cells, after the grid was changed.
    engine::Event<const NativeArray<int>&> onVoxelsRemoved;
    /// (current active voxels, start voxels) after each chunk fragment of a "block"-tagged object.
    engine::Event<int, int> onVoxsRemovedReturnCurActiveVoxs;
    /// Each spawned fragment, chunk or one-voxel.
    engine::Event<engine::SceneObject*> onFragmentSpawned;

    void CreateJobs() override;
    void QuickSetup(VoxelManager* manager) override;
    void DestroyVoxObj() override;
    bool CanDestroyObject() override { return IsolatedVoxelObj::CanDestroyObject() && !fragmenterActive; }
    void DisposeAll() override;
    void Update() override;
    bool AssertVoxelObject() override;

    /// Requests a removal; true when accepted. The settings record, when given, is a SphereFragmenterData or a
    /// VoxelFragmenterData; a record of the wrong kind, or none, means the defaults of dynamicSettings.
    bool AddDestruction(const DestructionData& data, const FragmenterSettings& settings = {});
    /// A sphere of `sphereRadius` cells around a world position. The settings record is not passed on: the
    /// defaults of dynamicSettings always apply.
    bool AddDestruction_Sphere(const engine::Vector3& position, float sphereRadius,
                               const FragmenterSettings& settings = {});
    /// A cube of half edge `cubeHalfExtends` cells.
    bool AddDestruction_Cube(const engine::Vector3& position, float cubeHalfExtends,
                             const FragmenterSettings& settings = {});
    /// A capsule of `radius` cells along a world segment.
    bool AddDestruction_Line(const engine::Vector3& start, const engine::Vector3& end, float radius,
                             const FragmenterSettings& settings = {});
    /// The weapons' hit test before a request: always true.
    bool CheckIsVoxelsInArea(const engine::Vector3& start, const engine::Vector3& end, float radius,
                             const FragmenterSettings& settings = {});
    /// Recolours the whole object with one colour and rebuilds it.
    void ChangeColor(const engine::Color& color);

    /// Spawns the fragments of a finished fragmenter.
    void FinishFragmenting();

    /// World position to voxel coordinates of this object's grid.
    engine::Vector3 WorldToVoxel(const engine::Vector3& world) const;

private:
    engine::Routine _AddDestruction(DestructionData data, FragmenterSettings settings);
    engine::RuntimeOnly<engine::RoutineHandle> removalRoutine;
};

}  // namespace Quarrix

// Faults mended against the original design of these steps:
// - A request made while the component is inactive or disabled is refused: it could not run, and accepting it
//   would leave the object busy for good.
// - In Remove mode the whole-object rule compares the voxels the request really takes (active listed cells) with
//   the object's voxels, so a request over empty cells never tears a sparse object down. In SphereBasedFragments
//   mode a small object still goes whole under a request listing more cells than the smallest chunk, as long as
//   the request takes at least one of its voxels. Both exits clear the isolation locks.
// - ChangeColor gives every palette entry the new colour (the palette keeps its length), so no voxel indexes past
//   the palette; the replaced palette is released once no mesher job reads it. A build already running when the
//   colour changes is followed by another.
