#pragma once
// Plays a particle effect where the voxel object is torn down, optionally in one of its colours.
// Threading: main thread.

#include "engine/core/Event.h"
#include "voxel/quarrix/VoxModification.h"

namespace Quarrix {

class Mod_DestroyParticleEffect : public engine::Behaviour<Mod_DestroyParticleEffect, VoxModification> {
public:
    engine::Ref<engine::SceneObject> particleEffect;  ///< template of the effect
    float destroyTime = 2;                            ///< seconds the copy lives
    bool setParticleColor = false;                    ///< start colour = a random palette entry of the object

    void Start() override;
    void OnDestroy() override;
    void OnVoxelDestroy();

private:
    engine::RuntimeOnly<engine::EventToken> listening;
};

}  // namespace Quarrix
