/*
 * Computes the points of a sagging beam and hands them to the line renderer. The object overload
 * forwards the target's position to the point overload, which reads the start and gravity afresh
 * on each call. Following a moving target therefore takes repeated calls.
 */
#include "weapons/lineBetweenObjects.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"

using engine::Vector3;

std::array<Vector3, lineBetweenObjects::kPoints> lineBetweenObjects::Trajectory(const Vector3& start,
                                                                                const Vector3& target,
                                                                                const Vector3& gravity) {
    std::array<Vector3, kPoints> points;
    const Vector3 way = target - start;
    for (int i = 0; i < kPoints; ++i) {
        const float t = kStep * static_cast<float>(i);
        // With gravity of -9.81 the sag is about 0.04 at i = 4 (t = 0.2) and about 0.45 at i = 9
        // (t = 0.45).
        points[i] = start + way * (kReach * t) + gravity * (0.5f * t * t * t);
    }
    return points;
}

Vector3 lineBetweenObjects::Start() const {
    if (const engine::Transform* start = startedPoint.Get()) return start->Position();
    return GetTransform().Position();
}

void lineBetweenObjects::DrawTrajectory(const engine::SceneObject* target) {
    if (!target) {
        ResetLine();
        return;
    }
    DrawTrajectory(target->transform.Position());
}

void lineBetweenObjects::DrawTrajectory(const Vector3& point) {
    engine::LineRenderer* line = lineRendererComponent.Get();
    if (!line) return;
    // The squared length is compared, so a point within 1e-5 of the world origin counts as zero.
    if (point.SqrMagnitude() < 1e-10f) {
        ResetLine();
        return;
    }
    const auto points = Trajectory(Start(), point, engine::Physics::Gravity());
    line->SetPositions(points);
}

void lineBetweenObjects::ResetLine() {
    if (engine::LineRenderer* line = lineRendererComponent.Get()) line->SetPositionCount(0);
}
