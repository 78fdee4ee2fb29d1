/*
 * Holds one settings object shared by every world and answers scene queries by passing them to the
 * active scene's world. The convenience overloads forward to a fuller form, which turns the layer
 * mask and trigger choice into a filter. When the active scene has no world, queries report
 * nothing and do not create one. The two kinds of ignore take different routes: a layer change
 * only edits the matrix and raises its version number, while a pair change refilters the two
 * colliders at once.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsSettings.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace detail {
// Created on first use and never deleted, so it can still be reached while other static objects
// are being destroyed. ResetSettings assigns over the object, so references to it stay valid.
PhysicsSettings& Settings() {
    static auto* settings = new PhysicsSettings();
    return *settings;
}
}  // namespace detail

namespace {

// The global trigger setting is read here, at each query, so changing it affects the next
// UseGlobal query. Collide overrides a global false, and Ignore overrides a global true.
detail::QueryFilter Filter(uint32_t mask, QueryTriggerInteraction q) {
    detail::QueryFilter f;
    f.layerMask = mask;
    f.triggers = q == QueryTriggerInteraction::Collide ||
                 (q == QueryTriggerInteraction::UseGlobal && detail::Settings().queriesHitTriggers);
    return f;
}

// Passes false so that a query never creates a world; callers must handle nullptr. If a world
// exists, Active also lets it adopt waiting orphans before the query runs.
detail::WorldImpl* ActiveWorld() {
    PhysicsWorld* w = PhysicsWorld::Active(false);
    return w ? &w->Impl() : nullptr;
}

// Guards both the index into layerMask and the shift of a 32-bit mask, which is undefined for
// counts below 0 or above 31.
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

}  // namespace

Vector3 Physics::Gravity() { return detail::Settings().gravity; }

void Physics::SetGravity(const Vector3& gravity) {
    // Gravity is shared by every world, so one NaN could spread to all falling bodies. A rejected
    // value leaves the previous gravity in place.
    if (!detail::IsFinite(gravity)) {
        Log::Warning("Physics: non-finite gravity ignored");
        return;
    }
    detail::Settings().gravity = gravity;
}

bool Physics::QueriesHitTriggers() { return detail::Settings().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { detail::Settings().queriesHitTriggers = value; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0..31 (got {0} and {1})", layer1, layer2);
        return;
    }
    auto& s = detail::Settings();
    // The matrix must stay symmetric, so both directions are written. Ignoring layers 3 and 5
    // clears bit 5 of entry 3 and bit 3 of entry 5. With equal layers the second write repeats the
    // first and does no harm.
    auto set = [&](int a, int b) {
        uint32_t bit = 1u << b;
        s.layerMask[static_cast<size_t>(a)] = ignore ? s.layerMask[static_cast<size_t>(a)] & ~bit
                                                     : s.layerMask[static_cast<size_t>(a)] | bit;
    };
    set(layer1, layer2);
    set(layer2, layer1);
    // Raised on every valid call, even when no bit changed.
    ++s.matrixVersion;
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // An invalid layer counts as not ignored, and no error is logged here, unlike in the setter.
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
    return !detail::Settings().LayersCollide(layer1, layer2);
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    // An invalid layer yields an empty mask instead of reading outside the array.
    return ValidLayer(layer) ? detail::Settings().layerMask[static_cast<size_t>(layer)] : 0;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    uint64_t x = a.CreationSerial(), y = b.CreationSerial();
    // The smaller serial goes first, so the order of the arguments does not matter: serials 7 and
    // 4 give the key {4, 7} either way round.
    auto key = x < y ? std::pair{x, y} : std::pair{y, x};
    auto& pairs = detail::Settings().ignoredPairs;
    // True only if the set really changed: insert reports whether the pair was new, erase how many
    // were removed. Repeated calls therefore skip the refiltering below.
    bool changed = ignore ? pairs.insert(key).second : pairs.erase(key) > 0;
    if (!changed) return;
    // A collider without state is not registered with a world and has nothing to refilter; the
    // pair stays recorded all the same.
    for (Collider* c : {&a, &b})
        if (detail::ColliderState* s = c->state.Get()) s->world->RefilterCollider(*s);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return &a != &b && detail::Settings().Ignored(a.CreationSerial(), b.CreationSerial());
}

void Physics::ResetSettings() {
    // The version must keep rising across a reset. If it went back to its default, code that
    // remembers an earlier number could miss the change; version 5 becomes 6 here.
    uint64_t version = detail::Settings().matrixVersion;
    detail::Settings() = detail::PhysicsSettings();
    detail::Settings().matrixVersion = version + 1;
}

void Physics::SyncTransforms() {
    if (detail::WorldImpl* w = ActiveWorld()) {
        w->Flush();
        w->SyncTransforms();
    }
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    detail::WorldImpl* w = ActiveWorld();
    // With no world the call returns false and leaves hit untouched, so read hit only after a true
    // result.
    return w && w->Raycast(origin, direction, maxDistance, Filter(layerMask, triggers), hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    // The difference serves as direction and its length as the range. From (0, 0, 0) to (3, 4, 0)
    // the ray runs along (3, 4, 0) for at most 5 metres. It is not normalised here.
    Vector3 d = end - start;
    return Raycast(start, d, hit, d.Magnitude(), layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Linecast(start, end, hit, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    if (detail::WorldImpl* w = ActiveWorld()) w->RaycastAll(origin, direction, maxDistance, Filter(layerMask, triggers), out);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(center, radius, out, layerMask, triggers);
    return out;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapBoxNonAlloc(center, halfExtents, out, orientation, layerMask, triggers);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Cleared before the world is looked up, so a missing world gives an empty list and a count of
    // 0, not the previous query's colliders.
    results.clear();
    if (detail::WorldImpl* w = ActiveWorld()) w->OverlapSphere(center, radius, Filter(layerMask, triggers), results);
    return static_cast<int>(results.size());
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                                const Quaternion& orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
    results.clear();
    if (detail::WorldImpl* w = ActiveWorld())
        w->OverlapBox(center, halfExtents, orientation, Filter(layerMask, triggers), results);
    return static_cast<int>(results.size());
}

bool Physics::CheckSphere(const Vector3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Kept between calls to reuse its capacity. The old pointers in it are never read, because the
    // overlap clears the list first. Sharing it is one reason to stay on the main thread.
    static std::vector<Collider*> scratch;
    return OverlapSphereNonAlloc(center, radius, scratch, layerMask, triggers) > 0;
}

// --- Small value types ------------------------------------------------------------------------------------------

Rigidbody* RaycastHit::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
// The check covers a default-constructed hit, whose collider is nullptr. Otherwise the pointer is
// followed, so the collider must still exist.
SceneObject* RaycastHit::GetObject() const { return collider ? &collider->Owner() : nullptr; }
Transform* RaycastHit::GetTransform() const { return collider ? &collider->GetTransform() : nullptr; }

}  // namespace engine
