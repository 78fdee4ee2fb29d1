#pragma once
// The vector algorithms Vector2, Vector3 and Vector4 share, written once over the vector type.
// Internal to engine/math: included by the .cpp files only.

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::vector_ops {

template <class V>
V Normalized(const V& v) {
    const float length = std::sqrt(V::Dot(v, v));
    return length > 1e-5f ? v / length : V{};
}

template <class V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
    const V toTarget = target - current;
    const float sqrDistance = V::Dot(toTarget, toTarget);
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <class V>
V ClampMagnitude(const V& v, float maxLength) {
    const float sqrLength = V::Dot(v, v);
    if (sqrLength > maxLength * maxLength) return v * (maxLength / std::sqrt(sqrLength));
    return v;
}

template <class V>
float Angle(const V& from, const V& to) {
    const float denominator = std::sqrt(V::Dot(from, from) * V::Dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * kRad2Deg;
}

// The scalar spring of Mathf::SmoothDamp on the whole vector; the change is limited in length, and
// arriving past the target snaps to it and stops.
template <class V>
V SmoothDamp(const V& current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V originalTarget = target;
    const V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const V temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    V output = target + (change + temp) * decay;
    if (V::Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        velocity = V{};
    }
    return output;
}

}  // namespace engine::vector_ops
