/*
 * Clamps each spring setting to zero or more before calling Changed; NaN also becomes 0, because
 * std::max keeps its first argument when the comparison fails.
 */
#include "engine/physics/SpringJoint.h"

#include <algorithm>

namespace engine {

void SpringJoint::SetSpring(float value) {
    spring = std::max(0.0f, value);
    Changed();
}
void SpringJoint::SetDamper(float value) {
    damper = std::max(0.0f, value);
    Changed();
}
void SpringJoint::SetMinDistance(float value) {
    minDistance = std::max(0.0f, value);
    Changed();
}
void SpringJoint::SetMaxDistance(float value) {
    maxDistance = std::max(0.0f, value);
    Changed();
}

}  // namespace engine
