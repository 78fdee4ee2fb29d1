#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// Side marker of allied creatures.
class AllyScript : public engine::Behaviour<AllyScript> {
public:
    engine::Ref<engine::SceneObject> viruse_particle;  ///< may be missing

    /// Shows or hides `viruse_particle` when there is one.
    void TurnViruseParticle(bool on) {
        if (engine::SceneObject* p = viruse_particle.Get()) p->SetActive(on);
    }
};
