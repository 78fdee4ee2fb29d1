#pragma once
// The third-person camera pivot: pulled in front of whatever lies between the player and the wanted camera
// point, eased back out to `maxDistance` when nothing is in the way.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

/// On the camera pivot, a child of the player; enabled only in third person.
class CameraCollision_1 : public engine::Behaviour<CameraCollision_1> {
public:
    float minDistance = 1;     ///< units
    float maxDistance = 4;     ///< units
    float smooth = 10;         ///< easing rate, per second
    engine::Vector3 dollyDir;  ///< unit direction of the pivot's start offset
    float distance = 0;        ///< wanted distance, units
    float dis_ray = 1;         ///< factor applied to an obstacle's distance

    /// Takes the start offset: its direction (zero when at most 1e-5 long) and length.
    void Awake() override;
    void Update() override;
};
