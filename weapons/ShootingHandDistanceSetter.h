#pragma once
// Makes a gun's projectile speed follow the distance to what it aims at, so a projectile aimed at something 60
// to 250 units away reaches it in about one second.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}
class ShootBehaviour;

/// Beside a gun.
class ShootingHandDistanceSetter : public engine::Behaviour<ShootingHandDistanceSetter> {
public:
    engine::Ref<engine::Transform> shoot_point;      ///< the aiming origin
    engine::Ref<ShootBehaviour> shoot_beh_script;    ///< the gun whose speed is set

    static constexpr float kRayLength = 1000;  ///< metres
    static constexpr int kMinSpeed = 60;       ///< metres per second
    static constexpr int kMaxSpeed = 250;      ///< metres per second

    /// Each frame: the speed becomes the distance hit along the aim (whole metres, within 60..250); a miss
    /// keeps it.
    void Update() override;
};
