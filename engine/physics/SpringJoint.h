#pragma once
// Pulls the anchor toward the connected anchor with a spring once their distance leaves [minDistance,
// maxDistance]. The bodies feel the pull scaled by their mass scales: a connected mass scale of 1000 leaves the
// connected body almost unmoved. Solved implicitly, so stiff springs stay stable.
// Threading: main thread only.

#include "engine/physics/Joint.h"

namespace engine {

class SpringJoint : public Behaviour<SpringJoint, Joint> {
public:
    /// N/m.
    float Spring() const { return spring; }
    void SetSpring(float value);
    /// N·s/m.
    float Damper() const { return damper; }
    void SetDamper(float value);
    /// Metres.
    float MinDistance() const { return minDistance; }
    void SetMinDistance(float value);
    /// Metres.
    float MaxDistance() const { return maxDistance; }
    void SetMaxDistance(float value);

private:
    float spring = 10.0f;
    float damper = 0.2f;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
};

}  // namespace engine
