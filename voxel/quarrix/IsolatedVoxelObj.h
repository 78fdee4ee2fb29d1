#pragma once
// A voxel object that keeps only the voxels holding together with an anchoring face: after changes it labels the
// grid's parts on a worker, empties every loose voxel and, in Fragment mode, turns each loose part into an object
// of its own.
// Threading: main thread; labelling and extraction run on workers over their job objects' buffers.

#include <memory>

#include "engine/core/SceneObject.h"
#include "voxel/jobs/quarrix/CCL_Isolator.h"
#include "voxel/jobs/quarrix/IsolationProcessor.h"
#include "voxel/quarrix/IsoSettings.h"
#include "voxel/quarrix/VoxelObjBase.h"

namespace Quarrix {

class IsolatedVoxelObj : public engine::Behaviour<IsolatedVoxelObj, VoxelObjBase> {
public:
    IsolatedVoxelObj() = default;
    IsolatedVoxelObj(const IsolatedVoxelObj& other);

    std::shared_ptr<IsoSettings> isoSettings;
    IsolationOrigin isolationOrigin = IsolationOrigin::YNeg;    ///< anchoring face
    engine::Ref<engine::SceneObject> fragmentParent;            ///< parent of every object this one spawns

    bool isolatorActive = false;
    bool isolationProcessorActive = false;
    bool isolatorRequested = false;
    bool lockIsolatorRun = false;      ///< a removal is in progress: do not start labelling
    bool lockIsolatorRebuild = false;  ///< a removal is in progress: labelling does not ask for a mesh build
    std::unique_ptr<IVoxIsolation> isolator;
    std::unique_ptr<IsolationProcessor> isolationProcessor;

    engine::Event<engine::SceneObject*> onIsolationFragmentCreated;  ///< each object made from a loose part
    engine::Event<const LabelBuffer&> onIsolationDataReturned;       ///< after each labelling run

    void Start() override;
    void CreateJobs() override;
    void QuickSetup(VoxelManager* manager) override;
    void DestroyVoxObj() override;
    bool CanDestroyObject() override { return !isolatorActive && !isolationProcessorActive; }
    void DisposeAll() override;
    void Update() override;
    bool AssertVoxelObject() override;

    /// Applies a finished labelling: empties loose voxels and starts their extraction in Fragment mode.
    void FinishIsolation();
    /// Spawns the extracted loose parts.
    void FinishFragmentProcessing();

protected:
    /// Steps 6 to 8 of the frame.
    void IsolationFrameSteps();
};

}  // namespace Quarrix
