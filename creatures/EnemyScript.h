#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// Side marker of enemy creatures.
class EnemyScript : public engine::Behaviour<EnemyScript> {
public:
    engine::Ref<engine::SceneObject> virus_particle;  ///< shown when the syringe turns the enemy into an ally
};
