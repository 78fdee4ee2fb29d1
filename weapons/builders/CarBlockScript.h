#pragma once
// A block of a player-built vehicle. This holds the link to its vehicle that the tools acting on bodies follow;
// sizes, damage and the builder's bookkeeping grow here.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On every vehicle block.
class CarBlockScript : public engine::Behaviour<CarBlockScript> {
public:
    engine::Ref<engine::SceneObject> car_block_added_to;  ///< the vehicle the block is attached to
};
