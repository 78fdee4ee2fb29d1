#pragma once
// The bit at the drill's tip. This holds its settings and working flag; the contact step grows here.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

/// On the drill's bit; its collider is a trigger.
class DrillBitScript : public engine::Behaviour<DrillBitScript> {
public:
    std::vector<engine::Ref<engine::Collider>> colliders;  ///< work list of the contact step
    float force = 2;        ///< strength of the bit
    float overrideMax = 2;  ///< largest removal distance handed to Shardel objects
    bool isDrilling = false;  ///< the bit is working
};
