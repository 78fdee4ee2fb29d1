#pragma once
// The flags of a placeable prop that the gravity gun and its spawner read. The hand-over to the built child and
// the kinematic hold grow here.

#include "engine/core/Component.h"

/// On every placeable prop.
class PropScript : public engine::Behaviour<PropScript> {
public:
    bool isGrivityObj = true;             ///< a free physical body; otherwise held still except while carried
    bool isGrabbedWithGravityGun = false;  ///< the gravity gun carries the prop
    bool isItVoxelProps = true;           ///< moves itself to the first child shortly after creation
    bool isItAbleToCheckPhysics = false;  ///< on its final object, enforcing `isGrivityObj`

    /// Sets the grabbed flag.
    void Grabbed(bool turn) { isGrabbedWithGravityGun = turn; }
};
