#pragma once
// A boat of the downhill slide map. This holds the damage entry that blasts and blades call; steering, the
// seat, the wreck and the dock's bookkeeping grow here with the boat map.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On each boat; the boat's voxel model is a child of the boat object.
class BoatScript : public engine::Behaviour<BoatScript> {
public:
    engine::Ref<engine::SceneObject> player;  ///< the seated player object, or none

    /// The boat's damage entry. An empty boat takes no damage; a seated player is hurt through
    /// PlayerManager.Hitted.
    void DamagePlayer(float damage);
};
