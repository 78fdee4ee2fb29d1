#pragma once
// The flags of a placeable prop that the gravity gun and its spawner read. A voxel prop's model is built as the
// prop's first child a moment after the prop appears; 0.01 s after creation the component moves itself there
// (a prop without a child keeps it on the root, where it never enforces its flag). On its final object the
// component keeps a non-gravity prop kinematic each frame except while the gravity gun carries it, so the prop
// freezes where the gun lets go.
// Threading: main thread only.

#include "engine/core/Component.h"

/// On every placeable prop.
class PropScript : public engine::Behaviour<PropScript> {
public:
    /// Seconds after creation at which a voxel prop's component moves to the built model.
    static constexpr float kMoveDelay = 0.01f;

    bool isGrivityObj = true;             ///< a free physical body; false: held still except while carried
    bool isGrabbedWithGravityGun = false; ///< the gravity gun carries the prop
    bool isItVoxelProps = true;           ///< the component moves to the prop's first child after creation
    bool isItAbleToCheckPhysics = false;  ///< on its final object: enforces `isGrivityObj`

    /// The gravity gun takes (true) or lets go of (false) the prop.
    void Grabbed(bool turn) { isGrabbedWithGravityGun = turn; }
    /// Moves the component to the prop's first child, if it has one.
    void SetCompToARealObj();

    void Awake() override;
    void Update() override;
};
