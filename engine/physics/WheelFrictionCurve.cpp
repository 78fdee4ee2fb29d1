/*
 * Maps sliding speed to grip through a flat peak, a linear ramp and a flat tail.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    float peak = std::max(0.0f, extremumValue);
    float value;
    // Default curve at slip 1.5: 1 + (0.5 - 1) * 0.5 / 1 = 0.75.
    if (s <= extremumSlip)
        value = peak;
    else if (s >= asymptoteSlip || asymptoteSlip <= extremumSlip)
        value = asymptoteValue;
    else
        value = peak + (asymptoteValue - peak) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    return std::max(0.0f, std::min(value, peak)) * std::max(0.0f, stiffness);
}

}  // namespace engine
