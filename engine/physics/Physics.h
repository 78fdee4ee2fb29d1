#pragma once
// Global physics settings and scene queries.
//
// Queries run against the active scene's world and see every enabled collider, the character controllers
// included (wheels have no shape). They see poses as of the last physics step, plus colliders added, removed or
// changed since (call SyncTransforms() first to push transform moves made since the step). Results with several
// entries come in collider creation order, so that runs repeat. Triggers are reported unless the query or the
// global setting says otherwise. A ray starting inside a collider does not report that collider; mesh colliders
// are one-sided (their back faces are not hit). Non-finite or degenerate query arguments give no result.
// Threading: main thread only.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

class Physics {
public:
    Physics() = delete;

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Every layer.
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    /// Layer 2, "Ignore Raycast".
    static constexpr int kIgnoreRaycastLayer = 2;
    /// Every layer except "Ignore Raycast": the default mask of ray and line casts.
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    /// Longest ray a query traces, metres (longer and infinite rays are cut here).
    static constexpr float kMaxRayLength = 1.0e6f;

    // Settings. They apply to every world and survive scene loads; ResetSettings() restores the defaults.
    /// Gravity of every world, m/s²; (0, -9.81, 0) by default.
    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    /// Whether queries that say UseGlobal report triggers (true by default).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    /// Layer collision matrix: ignore (or restore) contacts and trigger messages between two layers (0..31).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    /// Mask of the layers that `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);
    /// Ignore (or restore) contacts and trigger messages between two colliders. A collider paired with itself is
    /// accepted and changes nothing. The setting lasts until either collider is destroyed.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    /// Gravity, trigger setting and the layer matrix back to their defaults; every ignored pair is forgotten.
    static void ResetSettings();

    /// Pushes transform changes made since the last physics step to the active world (queries see them next).
    static void SyncTransforms();

    // Ray and line casts. The nearest hit wins; equal distances go to the older collider.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// A ray from `start` to `end`.
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every collider the ray enters, one hit each (its nearest), in collider creation order.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Overlaps: colliders whose shape touches or overlaps the query shape, in collider creation order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// `halfExtents` in metres; `orientation` turns the box (identity: axis-aligned).
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity,
                                             uint32_t layerMask = kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Allocation-free forms: `results` is cleared and refilled (its capacity is reused); returns the count.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                     uint32_t layerMask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                                  const Quaternion& orientation = Quaternion::identity, uint32_t layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// True when anything in the mask overlaps the sphere.
    static bool CheckSphere(const Vector3& center, float radius, uint32_t layerMask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
