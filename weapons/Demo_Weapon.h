#pragma once
// The hammer: swings while fire is held (each swing plays "Hit" and fires its HammerController's projectile)
// and can be thrown (a copy flies off along the camera's view while the hammer in hand is hidden for one
// `fireCycle`). A throw also holds back swinging until the next throw is allowed.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Animator;
class Camera;
}

/// On the hammer of the roster ("hammer").
class Demo_Weapon : public engine::Behaviour<Demo_Weapon> {
public:
    engine::Ref<engine::Camera> mainCamera;             ///< its forward is the throw direction
    bool isHitable = false;                             ///< swinging allowed
    float fireCycle = 0;                                ///< seconds between swings and between throws
    bool isThrowable = false;                           ///< throwing allowed
    engine::Ref<engine::SceneObject> throwingTemplate;  ///< the thrown hammer
    float throwingForce = 0;                            ///< change of velocity of a throw, m/s
    float throwingTorque = 0;                           ///< largest change of angular velocity, rad/s
    engine::Ref<engine::Animator> ani;                  ///< its own animation state machine, found at start
    float nextTimeToFire = 0;                           ///< game time of the next swing allowed
    float nextTimeToThrow = 0;                          ///< game time of the next throw allowed
    bool isHitting = false;                             ///< swing held

    void Start() override;
    void Update() override;

    void StartHitting() { isHitting = true; }
    void StopHitting() { isHitting = false; }
    /// Throws a copy of the hammer, when allowed.
    void Throw_Weapon();
    /// Shows every mesh of the hammer again (called by name after a throw).
    void Activate();
    /// One swing.
    void Hit();
};
