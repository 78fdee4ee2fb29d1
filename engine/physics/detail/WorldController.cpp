// Character controllers of WorldImpl: an upright kinematic capsule moved by sweeps (step up, slide, step down).

#include <algorithm>
#include <cmath>

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

// Upper bound on sweeps while sliding, so a corner that keeps deflecting the capsule cannot loop
// for long; motion left after the last one is dropped.
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 3;

/// May the controller's capsule run into this collider?
bool Blocks(const ColliderState& self, const ColliderState& other, const Transform& root, const WorldImpl& w) {
    // `valid` and `wheel` are tested before the collider is used further, and the hierarchy check
    // below keeps a character from being stopped by colliders parented under it.
    if (&other == &self || !other.valid || other.trigger || other.wheel) return false;
    if (other.collider->GetTransform().IsChildOf(root)) return false;
    return w.PairAllowed(self, other);
}

// Result of one sweep. `fraction` stays 1 on a miss, so fraction times length is then the full
// distance; `other` is set whenever `hit` is.
struct SweepHit {
    bool hit = false;
    float fraction = 1.0f;
    Vector3 normal;
    Vector3 point;
    ColliderState* other = nullptr;
};

// Keeps the nearest blocking contact of a convex sweep. Objects are filtered first, then single
// contacts, because a dynamic body's compound holds several colliders and the one touched is known
// only per contact.
struct Sweeper : btCollisionWorld::ConvexResultCallback {
    const ColliderState* self;
    const Transform* root;
    const WorldImpl* world;
    btVector3 direction;
    SweepHit result;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self->object.get()) return false;
        auto* tag = static_cast<const ActorTag*>(o->getUserPointer());
        if (!tag) return false;
        // The casts from the tag rely on `tag` being the first member of both ColliderState and
        // BodyState. Kinematic bodies are skipped since their colliders have objects of their own.
        if (tag->kind == ActorKind::Collider)
            return Blocks(*self, *reinterpret_cast<const ColliderState*>(tag), *root, *world);
        return !reinterpret_cast<const BodyState*>(tag)->kinematic;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* other = WorldImpl::ColliderOf(r.m_hitCollisionObject, child);
        // Returning the unchanged fraction ignores this contact and leaves the sweep open to
        // farther ones.
        if (!other || !Blocks(*self, *other, *root, *world)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Without this a capsule resting on the floor would be stopped at fraction 0 when moving
        // along it or upwards. Only the sign matters, so `direction` needn't be unit.
        if (n.dot(direction) >= 0) return m_closestHitFraction;  // moving away from what it touches
        m_closestHitFraction = r.m_hitFraction;
        result.hit = true;
        result.fraction = r.m_hitFraction;
        result.normal = FromBt(n.normalized());
        result.point = FromBt(r.m_hitPointLocal);
        result.other = other;
        return r.m_hitFraction;
    }
};

}  // namespace

// Works on a local `centre`: push out of overlaps, sweep up, along and down, then write the
// transform once at the end. Hit listeners therefore see the old position, and a position they set
// on this transform is overwritten. If a listener destroys the controller, the move stops at once
// and returns None.
CollisionFlags WorldImpl::MoveController(CharacterController& cc, const Vector3& motion) {
    Flush();
    ColliderState* s = cc.LiveState();
    Transform& t = cc.GetTransform();
    // Without a collision object there is nothing to sweep, so the motion is applied unobstructed.
    if (!s || !s->object) {
        t.SetPosition(t.Position() + motion);
        return CollisionFlags::None;
    }
    if (motion.Magnitude() < cc.minMoveDistance) return cc.GetCollisionFlags();
    // Listeners run in the middle of the move and may destroy the controller; this reference lets
    // `report` notice before cc, t or s is used again.
    Ref<CharacterController> alive(&cc);
    auto* shape = static_cast<btConvexShape*>(s->shape.get());
    const Vector3 offset = s->geom.offset;
    const float skin = std::max(cc.skinWidth, 0.001f);
    // Smallest normal y that counts as ground: a slope limit of 60 degrees gives 0.5, and flatter
    // surfaces have a larger y.
    const float minWalkableY = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * 3.14159265f / 180.0f);
    const bool wasGrounded = cc.IsGrounded();
    Vector3 centre = t.Position() + offset;
    const float bottom = s->geom.halfHeight + s->geom.radius;  // centre to the capsule's lowest point
    CollisionFlags flags = CollisionFlags::None;

    auto place = [&](const Vector3& c) {
        s->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(c)));
    };

    // Out of anything it was pushed into (a body moved onto it, or it was placed inside something).
    for (int i = 0; i < kRecoverIterations; ++i) {
        place(centre);
        struct Overlaps : btCollisionWorld::ContactResultCallback {
            const ColliderState* self;
            const Transform* root;
            const WorldImpl* world;
            Vector3 push;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                return static_cast<const btCollisionObject*>(proxy->m_clientObject) != self->object.get();
            }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                     const btCollisionObjectWrapper* w1, int, int i1) override {
                const bool selfFirst = w0->getCollisionObject() == self->object.get();
                ColliderState* other = selfFirst ? WorldImpl::ColliderOf(w1->getCollisionObject(), i1)
                                                 : WorldImpl::ColliderOf(w0->getCollisionObject(), i0);
                // Negative distance is penetration; depths up to 0.1 mm are left alone.
                if (!other || !Blocks(*self, *other, *root, *world) || cp.getDistance() >= -1e-4f) return 0;
                // Bullet's normal points from B towards A, so it is flipped when the controller is
                // B, making the push lead out of the other collider.
                btVector3 n = selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                Vector3 p = FromBt(n) * -cp.getDistance();
                // Keeps the largest push per axis rather than the sum: two floor contacts each 0.1
                // deep lift the capsule by 0.1, not 0.2.
                for (int a = 0; a < 3; ++a)
                    if (std::fabs(p[a]) > std::fabs(push[a])) push[a] = p[a];
                return 0;
            }
        } overlaps;
        overlaps.self = s;
        overlaps.root = &t;
        overlaps.world = this;
        world->contactTest(s->object.get(), overlaps);
        // Less than about 0.01 mm left to correct, so another pass would gain nothing.
        if (overlaps.push.SqrMagnitude() < 1e-10f) break;
        centre += overlaps.push;
    }

    auto sweep = [&](const Vector3& from, const Vector3& delta) {
        Sweeper sw;
        sw.self = s;
        sw.root = &t;
        sw.world = this;
        sw.direction = ToBt(delta);
        if (delta.SqrMagnitude() < 1e-14f) return sw.result;
        btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(from + delta));
        world->convexSweepTest(shape, a, b, sw);
        return sw.result;
    };
    // Moves the centre along `delta` up to what it hits, keeping the skin; returns the hit.
    auto advance = [&](const Vector3& delta) {
        SweepHit h = sweep(centre, delta);
        float len = delta.Magnitude();
        // Stops one skin width short: a 1 m move hit at fraction 0.5 with skin 0.08 advances 0.42.
        // Clamping at zero prevents backing away when already closer than the skin.
        float go = h.hit ? std::max(0.0f, h.fraction * len - skin) : len;
        if (len > 0) centre += delta * (go / len);
        return h;
    };
    // Tells listeners about a hit and returns whether the controller still exists. Callers must
    // return immediately on false.
    auto report = [&](const SweepHit& h, const Vector3& dir, float left) {
        ControllerColliderHit hit;
        hit.controller = &cc;
        hit.collider = h.other->collider;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir.Normalized();
        hit.moveLength = left;
        engine::detail::Guarded("CharacterController hit", [&] { cc.hit.Invoke(hit); });
        return static_cast<bool>(alive);
    };

    const Vector3 horizontal{motion.x, 0, motion.z};
    const float up = std::max(motion.y, 0.0f);
    // The lift for steps needs ground contact and sideways motion, so standing still or being
    // airborne never raises the capsule by it.
    const float stepUp = wasGrounded && horizontal.SqrMagnitude() > 0 ? std::max(cc.stepOffset, 0.0f) : 0.0f;

    // 1. Up: the upward motion plus the step offset.
    float raised = 0;
    if (up + stepUp > 0) {
        Vector3 before = centre;
        SweepHit h = advance({0, up + stepUp, 0});
        // The height really gained, which a ceiling may cut short; the down phase takes back only
        // this much.
        raised = centre.y - before.y;
        if (h.hit) {
            // Above is set only when the requested rise itself was cut. With up 0.1 and step 0.3,
            // a ceiling at 0.2 merely shortens the step.
            if (up > 0 && raised < up) flags = flags | CollisionFlags::Above;
            if (up > 0 && !report(h, Vector3::up, up + stepUp - raised)) return CollisionFlags::None;
        }
    }

    // 2. Along: slide over walkable ground, along walls and steep slopes.
    Vector3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && remaining.SqrMagnitude() > 1e-12f; ++i) {
        float len = remaining.Magnitude();
        SweepHit h = advance(remaining);
        if (!h.hit) break;
        // Uses the unshortened fraction, so the skin gap isn't added back to the motion still to
        // go.
        Vector3 left = remaining * (1.0f - h.fraction);
        if (!report(h, remaining, left.Magnitude())) return CollisionFlags::None;
        if (h.normal.y >= minWalkableY) {
            // Removes the part going into the slope and keeps the rise. For left = (1, 0, 0) and
            // normal (-0.6, 0.8, 0), the rest is (0.64, 0.48, 0).
            remaining = left - h.normal * Vector3::Dot(left, h.normal);
        } else {
            flags = flags | CollisionFlags::Sides;
            // The normal is flattened first so that a steep face deflects sideways like a vertical
            // wall and cannot be climbed.
            Vector3 n{h.normal.x, 0, h.normal.z};
            n = n.Normalized();
            remaining = left - n * Vector3::Dot(left, n);
            remaining.y = 0;
        }
        if (remaining.Magnitude() > len) remaining = remaining.Normalized() * len;
    }

    // 3. Down: back by the step taken, plus the downward motion; a grounded controller also follows the ground
    // down by up to the step offset.
    const float needed = std::max(0.0f, raised - up) + std::max(-motion.y, 0.0f);
    // Foot height with the step lift taken out, the base for judging how high an edge may be.
    const float feetBefore = centre.y - bottom - std::max(0.0f, raised - up);
    // A steep contact reached by stepping is the edge of a step when the surface just past it is walkable.
    auto stepEdge = [&](const SweepHit& h) {
        // The capsule's round bottom meets a step's edge with a tilted normal that looks too
        // steep. A short ray 1 cm further along the motion finds the surface's own normal instead.
        if (stepUp <= 0 || h.point.y > feetBefore + stepUp + skin) return false;
        Vector3 ahead = horizontal.Normalized() * 0.01f;
        QueryFilter f;
        f.triggers = false;
        f.pairWith = s;
        RaycastHit below;
        return Raycast(h.point + ahead + Vector3(0, 0.05f, 0), Vector3::down, 0.1f, f, below) &&
               below.normal.y >= minWalkableY;
    };
    // Zero while moving up, otherwise a jump would be pulled straight back to the ground.
    const float snap = wasGrounded && motion.y <= 0 ? std::max(cc.stepOffset, 0.0f) : 0.0f;
    if (needed + snap > 0) {
        const float total = needed + snap;
        // One sweep covers both the required drop and the ground-following reach; the branches
        // below decide how much of it is used.
        SweepHit h = sweep(centre, {0, -total, 0});
        const float reach = h.fraction * total;
        if (h.hit && (h.normal.y >= minWalkableY || stepEdge(h))) {
            centre.y -= std::max(0.0f, reach - skin);
            flags = flags | CollisionFlags::Below;
            if (!report(h, Vector3::down, std::max(0.0f, needed - reach))) return CollisionFlags::None;
        } else if (h.hit && reach <= needed) {
            // Too steep to stand on: down to it, then slide along it.
            centre.y -= std::max(0.0f, reach - skin);
            flags = flags | CollisionFlags::Sides;
            if (!report(h, Vector3::down, needed - reach)) return CollisionFlags::None;
            Vector3 slide{0, -(needed - reach), 0};
            // The rest of the drop, projected onto the steep surface. This slide stops at whatever
            // it meets, but that second hit is neither reported nor flagged.
            advance(slide - h.normal * Vector3::Dot(slide, h.normal));
        } else {
            // No usable ground, or a steep surface only within the snap range: just the required
            // drop is applied, so walking off a high ledge starts a fall instead of a jump
            // downwards.
            centre.y -= needed;
        }
    }

    t.SetPosition(centre - offset);
    // The stored pose must match the transform just written, since it stands for what the last
    // synchronisation saw.
    s->pos = t.Position();
    s->rot = t.Rotation();
    place(centre);
    // Refreshes this object's broadphase box, which `place` doesn't touch, so later queries look
    // for it at its new position.
    world->updateSingleAabb(s->object.get());
    return flags;
}

}  // namespace engine::detail
