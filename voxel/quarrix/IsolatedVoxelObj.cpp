/*
 * Runs isolation as a chain of flags polled once per frame. isolatorRequested starts the labelling
 * job, its end empties the loose voxels in FinishIsolation, and in Fragment mode a second job then
 * extracts the parts that FinishFragmentProcessing spawns. A new labelling waits until both jobs
 * are done and no removal holds lockIsolatorRun. Derived classes and Start only raise the request
 * and never start the job themselves.
 */
#include "voxel/quarrix/IsolatedVoxelObj.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "voxel/jobs/quarrix/VoxelOverride.h"
#include "voxel/quarrix/VoxelManager.h"

namespace Quarrix {

using engine::Log;

// Copies settings, anchoring face and parent. Jobs, their flags and the locks start fresh, because
// each object owns its own buffers.
IsolatedVoxelObj::IsolatedVoxelObj(const IsolatedVoxelObj& other)
    : Behaviour(other),
      isoSettings(other.isoSettings),
      isolationOrigin(other.isolationOrigin),
      fragmentParent(other.fragmentParent) {}

// Only raises the request, and only if the base start left a valid object. The labelling itself
// begins in a later step of Update.
void IsolatedVoxelObj::Start() {
    VoxelObjBase::Start();
    if (isValidObject && isoSettings && isoSettings->runIsolationOnStart &&
        isoSettings->isolationMode != IsoSettings::IsolationMode::None)
        isolatorRequested = true;
}

void IsolatedVoxelObj::CreateJobs() {
    VoxelObjBase::CreateJobs();
    if (!voxelData || !isoSettings || isoSettings->isolationMode == IsoSettings::IsolationMode::None) return;
    if (!isolator) isolator = std::make_unique<CCL_Isolator>(isolationOrigin, *voxelData);
    // Extraction is needed only when loose parts become objects. In Remove mode the processor
    // stays null, and FinishIsolation then stops after emptying the voxels.
    if (!isolationProcessor && isoSettings->isolationMode == IsoSettings::IsolationMode::Fragment)
        isolationProcessor = std::make_unique<IsolationProcessor>(*voxelData);
}

void IsolatedVoxelObj::QuickSetup(VoxelManager* manager) {
    VoxelObjBase::QuickSetup(manager);
    if (!manager) return;
    isoSettings = manager->standardIsolationSettings;
    fragmentParent = manager->fragmentParent;
}

void IsolatedVoxelObj::DestroyVoxObj() {
    // Flags are dropped before the base teardown, so no later frame step polls a job for an object
    // that is going away.
    isolatorActive = false;
    isolationProcessorActive = false;
    isolatorRequested = false;
    VoxelObjBase::DestroyVoxObj();
}

void IsolatedVoxelObj::DisposeAll() {
    // The extraction reads the isolator's labels: it goes first.
    if (isolationProcessor && !isolationProcessor->dataDisposed) isolationProcessor->Dispose();
    isolationProcessor.reset();
    if (isolator) isolator->Dispose();
    isolator.reset();
    VoxelObjBase::DisposeAll();
}

void IsolatedVoxelObj::Update() {
    VoxelObjBase::Update();
    if (isValidObject) IsolationFrameSteps();
}

void IsolatedVoxelObj::IsolationFrameSteps() {
    // A request that meets a running job or a lock is not lost: the flag stays set and is tested
    // again next frame. It is cleared only right before Begin.
    if (isolatorRequested && !isolatorActive && !isolationProcessorActive && !lockIsolatorRun && isoSettings) {
        if (isoSettings->isolationMode != IsoSettings::IsolationMode::None) {
            if (!isolator) CreateJobs();
            if (isolator && voxelData) {
                isolatorRequested = false;
                isolatorActive = true;
                isolator->Begin(*voxelData);
            }
        }
    }
    if (isolatorActive && isolator && isolator->IsFinished()) FinishIsolation();
    // Tested after the isolator, so an extraction started by FinishIsolation just above can be
    // collected in the same frame if it is already complete.
    if (isolationProcessorActive && isolationProcessor && isolationProcessor->ProcessorCompleted())
        FinishFragmentProcessing();
}

void IsolatedVoxelObj::FinishIsolation() {
    const LabelBuffer& labels = isolator->GetResults();
    if (voxelData) VoxelOverride{&voxelData->voxels, &labels}.Execute();
    onIsolationDataReturned.Invoke(labels);
    if (isoSettings && isoSettings->isolationMode == IsoSettings::IsolationMode::Fragment && isolationProcessor) {
        isolationProcessor->ProcessIsolationData(labels);
        isolationProcessorActive = true;
    }
    // During a removal the request is left out, since the removal routine asks for a build itself
    // after emptying its listed cells.
    if (!lockIsolatorRebuild) meshRegenerationRequested = true;
    isolatorActive = false;
}

void IsolatedVoxelObj::FinishFragmentProcessing() {
    // Cleared before the early returns, so a missing template or an empty result does not block
    // the next labelling.
    isolationProcessorActive = false;
    if (!voxelData) return;
    std::vector<engine::Vector3> positions;
    FragmentGrids grids = isolationProcessor->CreateFragments(*voxelData, positions);
    if (grids.empty()) return;
    engine::SceneObject* templateObject = isoSettings ? isoSettings->isolationFragmentTemplate.Get() : nullptr;
    if (!templateObject) {
        Log::Error("No isolation fragment template assigned; loose parts are dropped");
        return;
    }
    const float voxelSize = GetSingleVoxelSize();
    for (size_t i = 0; i < grids.size(); ++i) {
        // With minVoxelCount 10, a part of 10 voxels is skipped and one of 11 gets an object. At 0
        // the filter is off. The skipped voxels have already been emptied from this grid.
        if (isoSettings->minVoxelCount > 0 && !grids[i]->ActiveCountLarger(isoSettings->minVoxelCount)) continue;
        engine::SceneObject* copy = SpawnAtCell(*templateObject, positions[i], fragmentParent.Get());
        if (!copy) continue;
        if (auto* voxelObject = copy->GetComponent<VoxelObjBase>()) {
            // Pivot, scale and parent are set before AssignVoxelData, so they are in place when
            // the part receives its grid. That call takes over grids[i], leaving it null.
            voxelObject->setPivot = false;  // the part keeps its place
            voxelObject->scaleType = ScaleType::Voxel;
            voxelObject->objectScale = voxelSize;
            if (auto* isolated = dynamic_cast<IsolatedVoxelObj*>(voxelObject)) isolated->fragmentParent = fragmentParent;
            voxelObject->AssignVoxelData(std::move(grids[i]), false);
        }
        onIsolationFragmentCreated.Invoke(copy);
    }
}

// Settings are checked at each level before the base class, so the first missing one is logged and
// the rest is not tested.
bool IsolatedVoxelObj::AssertVoxelObject() {
    if (!isoSettings) {
        Log::Error("No isolation settings assigned!");
        return false;
    }
    return VoxelObjBase::AssertVoxelObject();
}

}  // namespace Quarrix
