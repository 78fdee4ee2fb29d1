#pragma once
// The seat pivot of a drivable vehicle. Seated players and bot drivers are parented to `ob_for_spin`; each frame
// the pivot's Euler angles are set, in degrees, to the x, y and z components of `ground`'s rotation quaternion.
// An unrotated `ground` keeps the pivot level and facing the world's forward axis whatever the vehicle does; any
// other rotation keeps it within about a degree of that, since quaternion components are at most 1.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On every drivable vehicle.
class SaveRotationForCam : public engine::Behaviour<SaveRotationForCam> {
public:
    engine::Ref<engine::SceneObject> ground;       ///< whose rotation is copied
    engine::Ref<engine::SceneObject> ob_for_spin;  ///< the seat pivot

    void Awake() override { Level(); }
    void Update() override { Level(); }

private:
    void Level();
};
