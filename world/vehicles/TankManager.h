#pragma once
// A tank's turret and gun. This holds what getting in and out switches: the turret cameras and the shoot
// button; the turret swipes, the tower turn and the gun grow here.
// Threading: main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On every tank.
class TankManager : public engine::Behaviour<TankManager> {
public:
    std::vector<engine::Ref<engine::SceneObject>> cameras;  ///< the turret cameras, shown while seated
    engine::Ref<engine::SceneObject> _shoot_Button;         ///< the HUD gun button, shown while seated
    bool swipersOn = false;                                 ///< the turret follows the look areas

    /// Getting in (true) and out (false): turret control, cameras and the gun button.
    void TurnOnAllSwipers(bool on) {
        swipersOn = on;
        for (auto& cam : cameras)
            if (engine::SceneObject* c = cam.Get()) c->SetActive(on);
        if (engine::SceneObject* b = _shoot_Button.Get()) b->SetActive(on);
    }
};
