#pragma once
// A hazard for trying the player's death: while the player's centre is inside the zone's box (`size`, centred on
// the object, axis-aligned), it deals `damage` through the player's damage entry on entering and again every
// `interval` seconds of game time. Nothing happens while time stands still.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace content {

class TestHurtZone : public engine::Behaviour<TestHurtZone> {
public:
    float damage = 40;   ///< health per hit
    float interval = 1;  ///< seconds between hits while inside
    engine::Vector3 size{3, 4, 3};  ///< metres

    void FixedUpdate() override;

private:
    bool inside = false;
    double nextHit = 0;  // game time of the next hit while inside
};

}  // namespace content
