#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

/// On creatures: the local scale recorded when the creature is first activated.
class MobInitialSizeScript : public engine::Behaviour<MobInitialSizeScript> {
public:
    engine::Vector3 initial_scale = engine::Vector3::one;

    void Awake() override { initial_scale = GetTransform().LocalScale(); }
};
