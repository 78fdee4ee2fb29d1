#pragma once
// The curved beam between a start point and a target: 10 points that leave the start, head for the target and
// sag under gravity. Used by the gravity gun (to the carried body), the tesla trap and the eye laser.
// Threading: main thread only.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {
class LineRenderer;
class SceneObject;
}  // namespace engine

/// On the gravity gun, the tesla trap and the eye-laser creature.
class lineBetweenObjects : public engine::Behaviour<lineBetweenObjects> {
public:
    static constexpr int kPoints = 10;      ///< points of a drawn beam
    static constexpr float kStep = 0.05f;   ///< curve parameter between two points
    static constexpr float kReach = 2.2f;   ///< share of the way to the target per unit of the parameter

    engine::Ref<engine::LineRenderer> lineRendererComponent;  ///< draws the beam
    engine::Ref<engine::Transform> startedPoint;              ///< the beam's start (this object when none)

    /// Draws the beam to `target`'s position; a missing target hides the line.
    void DrawTrajectory(const engine::SceneObject* target);
    /// Draws the beam to a world point; the zero vector hides the line.
    void DrawTrajectory(const engine::Vector3& point);
    /// Hides the line (no points).
    void ResetLine();

    /// The beam's points from `start` to `target` under `gravity`: point i at t = 0.05 i is
    /// start + (target - start) * 2.2 t + gravity t^3 / 2.
    static std::array<engine::Vector3, kPoints> Trajectory(const engine::Vector3& start, const engine::Vector3& target,
                                                           const engine::Vector3& gravity);

private:
    engine::Vector3 Start() const;
};

// The last point lies at 0.99 of the way (2.2 * 0.45) and the sag grows with t cubed, not squared: the beam
// bends only near its end, which reads as a pull rather than a throw.
