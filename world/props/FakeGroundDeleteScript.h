#pragma once
// Removes a temporary ground object `_time_until_delete` seconds after creation.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// Beside a temporary ground.
class FakeGroundDeleteScript : public engine::Behaviour<FakeGroundDeleteScript> {
public:
    float _time_until_delete = 0.2f;               ///< seconds
    engine::Ref<engine::SceneObject> fake_ground;  ///< removed

    void DeleteFakeGround();

    void Awake() override;
};
