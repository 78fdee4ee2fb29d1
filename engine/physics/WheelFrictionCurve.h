#pragma once
// Grip of a wheel as a function of how fast its contact patch slides over the ground.

namespace engine {

/// A friction curve: from no slip up to the extremum point the wheel grips with up to the extremum value; between
/// the extremum and the asymptote slip the value moves linearly to the asymptote value, and stays there. The
/// extremum value is the curve's peak: no point of the curve exceeds it, so an extremum of (0, 0) removes all
/// grip. Values are friction coefficients (times the wheel's load), scaled by `stiffness`.
struct WheelFrictionCurve {
    float extremumSlip = 1.0f;     ///< m/s of sliding where the peak ends
    float extremumValue = 1.0f;    ///< peak coefficient
    float asymptoteSlip = 2.0f;    ///< m/s of sliding from where the value is constant
    float asymptoteValue = 0.5f;   ///< coefficient when sliding fast
    float stiffness = 1.0f;        ///< multiplier of the whole curve

    /// Coefficient at a sliding speed of `slip` m/s (the sign is ignored).
    float Evaluate(float slip) const;
};

}  // namespace engine
