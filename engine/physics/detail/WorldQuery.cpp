// Scene queries of WorldImpl: candidates from Bullet's broadphase, exact tests per collider.

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/detail/BakedMesh.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Geometry.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

/// World transform of a collider's shape frame as the simulation has it.
btTransform ShapeFrame(const ColliderState& c) {
    // A collider with a collision object of its own is placed by that object alone. The others
    // ride on their body, so the frame comes from the body's compound child, or from the body
    // itself when there is no compound or no child index.
    if (c.object) return c.object->getWorldTransform();
    const BodyState& b = *c.body;
    if (b.compound && c.child >= 0) return b.core->getWorldTransform() * b.compound->getChildTransform(c.child);
    return b.core->getWorldTransform();
}

// Shared gate of the ray and overlap queries, run before the costlier shape test. Wheels are
// refused whatever the filter says, and triggers pass only when the filter asks for them. skipBody
// drops each collider of that body, while skipCollider drops a single one.
bool Accept(const ColliderState& c, const QueryFilter& f, const WorldImpl& w) {
    if (!c.valid || c.wheel) return false;
    // Masking with 31 keeps the shift inside the 32 bits of the mask, so layer 33 would be tested
    // as layer 1.
    if (!(f.layerMask & (1u << (c.collider->Owner().layer & 31)))) return false;
    if (c.trigger && !f.triggers) return false;
    if (f.skipBody && c.body == f.skipBody) return false;
    if (&c == f.skipCollider) return false;
    if (f.pairWith && !w.PairAllowed(*f.pairWith, c)) return false;
    return true;
}

/// Calls `fn(ColliderState&)` for every collider of a collision object.
template <class F>
void ForColliders(const btCollisionObject* o, F&& fn) {
    // The user pointer holds an ActorTag that sits at the very start of either a ColliderState or
    // a BodyState. The casts below rely on that layout, and on kind being read before one of the
    // two is chosen.
    auto* tag = static_cast<const ActorTag*>(o->getUserPointer());
    if (!tag) return;
    if (tag->kind == ActorKind::Collider) {
        fn(*const_cast<ColliderState*>(reinterpret_cast<const ColliderState*>(tag)));
        return;
    }
    auto* b = reinterpret_cast<const BodyState*>(tag);
    // The child list may contain null slots, which are skipped. The loop walks the live list, so
    // fn must not add or remove children.
    for (ColliderState* c : b->children)
        if (c) fn(*c);
}

/// Local frame of a mesh collider: its object's origin, rotation and scale.
struct MeshFrame {
    btTransform frame;  // shape frame (origin at the object's origin)
    btVector3 scale;
    // Inverse of ToWorld: undo rotation and translation first, then the scale. Swapping the two
    // steps would give wrong points as soon as the scale differs between axes.
    btVector3 ToLocal(const btVector3& world) const { return (frame.invXform(world)) / scale; }
    btVector3 ToWorld(const btVector3& local) const { return frame(local * scale); }
};

/// Ray against a collider's shape (world space in and out).
bool RayCollider(const ColliderState& c, const Vector3& origin, const Vector3& dir, float maxT, float& t,
                 Vector3& normal) {
    const btTransform frame = ShapeFrame(c);
    const btMatrix3x3& basis = frame.getBasis();
    const Vector3 o = FromBt(frame.invXform(ToBt(origin)));
    // The basis is a pure rotation, so its transpose is its inverse. A direction must not be
    // translated, and since its length is kept, a unit ray still measures t in metres.
    const Vector3 d = FromBt(basis.transpose() * ToBt(dir));
    const ShapeGeom& g = c.geom;
    Vector3 n;
    bool hit = false;
    switch (g.kind) {
        case ShapeDesc::Kind::Box: hit = RayBox(o, d, maxT, g.halfExtents, t, n); break;
        case ShapeDesc::Kind::Sphere: hit = RaySphere(o, d, maxT, g.radius, t, n); break;
        case ShapeDesc::Kind::Capsule:
        case ShapeDesc::Kind::Controller: hit = RayCapsule(o, d, maxT, g.radius, g.halfHeight, g.axis, t, n); break;
        case ShapeDesc::Kind::Mesh:
            if (g.hull) {
                // Hull planes are stored flat with four floats each, hence the division: 24 floats
                // make 6 planes.
                hit = RayPlanes(o, d, maxT, g.hullPlanes.data(), static_cast<int>(g.hullPlanes.size() / 4), t, n);
            } else {
                // Into the mesh's unscaled space, where the tree lives; t stays a fraction of the segment.
                const btVector3 scale = ToBt(g.meshScale);
                const btVector3 from = ToBt(o) / scale;
                // The end point is scaled instead of the direction, so a fraction along this
                // segment equals the same fraction along the world ray even under uneven scale.
                const btVector3 to = ToBt(o + d * maxT) / scale;
                struct Cb : btTriangleCallback {
                    Vector3 from, delta;
                    // Fractions run from 0 to 1, and 1 is the end of the ray. The value shrinks
                    // with each nearer hit and is handed to RayTriangle as the new limit.
                    float best = 1.0f;
                    Vector3 normal;
                    bool found = false;
                    void processTriangle(btVector3* tri, int, int) override {
                        Vector3 v0 = FromBt(tri[0]), v1 = FromBt(tri[1]), v2 = FromBt(tri[2]);
                        float s;
                        // The tree reports triangles in no useful order, so the nearest has to be
                        // kept here. The found test lets a hit at exactly 1, the very end of the
                        // ray, count as the first one.
                        if (RayTriangle(from, delta, best, v0, v1, v2, s) && (!found || s < best)) {
                            best = s;
                            normal = Vector3::Cross(v1 - v0, v2 - v0);
                            found = true;
                        }
                    }
                } cb;
                cb.from = FromBt(from);
                cb.delta = FromBt(to - from);
                g.mesh->bvh->performRaycast(&cb, from, to);
                if (cb.found) {
                    hit = true;
                    // Turns the fraction back into metres: 0.25 of a 10 metre ray gives t = 2.5.
                    t = cb.best * maxT;
                    // Normals are divided by the scale where points are multiplied by it,
                    // otherwise they would tilt off the surface. With scale (2, 1, 1), local
                    // normal (1, 1, 0) becomes (0.5, 1, 0), which is still perpendicular to the
                    // stretched edge (2, -1, 0).
                    n = FromBt(ToBt(cb.normal) / scale).Normalized();
                }
            }
            break;
        case ShapeDesc::Kind::None: break;
    }
    if (!hit) return false;
    normal = FromBt(basis * ToBt(n)).Normalized();
    return true;
}

/// GJK between a query shape and a convex collider shape: true when they touch or overlap.
bool ConvexOverlap(const btConvexShape& query, const btTransform& queryFrame, const ColliderState& c) {
    // A shape that is not convex gives null here and is reported as not touching, so triangle
    // meshes need the ForTriangles route instead.
    auto* convex = dynamic_cast<const btConvexShape*>(c.shape.get());
    if (!convex) return false;
    btGjkEpaSolver2::sResults r;
    bool separated = btGjkEpaSolver2::Distance(&query, queryFrame, convex, ShapeFrame(c), btVector3(1, 0, 0), r);
    return !separated || r.distance <= 0;
}

/// Calls `tri(a, b, c)` with world-space vertices of the mesh triangles near a world-space box.
template <class F>
void ForTriangles(const ColliderState& c, const btVector3& worldMin, const btVector3& worldMax, F&& tri) {
    MeshFrame mf{ShapeFrame(c), ToBt(c.geom.meshScale)};
    btVector3 mn(1e30f, 1e30f, 1e30f), mx(-1e30f, -1e30f, -1e30f);
    // A world box is generally tilted in mesh space, so two opposite corners would not bound it.
    // Taking the minimum and maximum over the eight corners does, and it also copes with a
    // negative scale that swaps the sides. The result can be larger than needed, so tri still has
    // to test exactly.
    for (int i = 0; i < 8; ++i) {
        btVector3 corner((i & 1) ? worldMax.x() : worldMin.x(), (i & 2) ? worldMax.y() : worldMin.y(),
                         (i & 4) ? worldMax.z() : worldMin.z());
        btVector3 l = mf.ToLocal(corner);
        mn.setMin(l);
        mx.setMax(l);
    }
    struct Cb : btTriangleCallback {
        const MeshFrame* frame;
        F* fn;
        bool done = false;
        void processTriangle(btVector3* t, int, int) override {
            // The tree walk cannot be stopped from inside the callback. Once tri has returned
            // true, the remaining triangles are ignored here, and callers depend on tri not being
            // called again.
            if (done) return;
            if ((*fn)(FromBt(frame->ToWorld(t[0])), FromBt(frame->ToWorld(t[1])), FromBt(frame->ToWorld(t[2]))))
                done = true;
        }
    } cb;
    cb.frame = &mf;
    cb.fn = &tri;
    c.geom.mesh->bvh->processAllTriangles(&cb, mn, mx);
}

// Works in the collider's frame for the analytic shapes, where they are centred on the origin, and
// in world space for meshes. Comparisons use squared distances and include equality, so surfaces
// that just meet count as touching.
bool SphereTouches(const ColliderState& c, const Vector3& center, float radius) {
    const btTransform frame = ShapeFrame(c);
    const Vector3 p = FromBt(frame.invXform(ToBt(center)));
    const ShapeGeom& g = c.geom;
    switch (g.kind) {
        case ShapeDesc::Kind::Box: {
            // Clamping gives the box point nearest to the centre. With half extents of 1 and p =
            // (3, 0, 0), q is (1, 0, 0) and the gap is 2, so a radius of 2 touches. A centre
            // inside the box is its own nearest point, with distance 0.
            Vector3 q = Vector3::Max(Vector3::Min(p, g.halfExtents), -g.halfExtents);
            return (p - q).SqrMagnitude() <= radius * radius;
        }
        case ShapeDesc::Kind::Sphere: return p.SqrMagnitude() <= (radius + g.radius) * (radius + g.radius);
        case ShapeDesc::Kind::Capsule:
        case ShapeDesc::Kind::Controller: {
            Vector3 a, b;
            // The capsule is treated as a segment along its axis with a radius around it, so
            // halfHeight reaches to the centres of the round caps and not to their tips.
            a[g.axis] = -g.halfHeight;
            b[g.axis] = g.halfHeight;
            float r = radius + g.radius;
            return (p - ClosestOnSegment(p, a, b)).SqrMagnitude() <= r * r;
        }
        case ShapeDesc::Kind::Mesh: {
            if (g.hull) {
                btSphereShape s(radius);
                return ConvexOverlap(s, btTransform(btQuaternion::getIdentity(), ToBt(center)), c);
            }
            bool found = false;
            btVector3 e(radius, radius, radius);
            // Triangles arrive in world space, so an uneven mesh scale cannot distort the
            // distance. Only the surface counts: a sphere enclosed by the mesh without reaching a
            // triangle is not a touch.
            ForTriangles(c, ToBt(center) - e, ToBt(center) + e, [&](const Vector3& a, const Vector3& b, const Vector3& cc) {
                // This overwrites found for each triangle. A true result survives because
                // returning it ends the calls.
                found = (center - ClosestOnTriangle(center, a, b, cc)).SqrMagnitude() <= radius * radius;
                return found;
            });
            return found;
        }
        case ShapeDesc::Kind::None: break;
    }
    return false;
}

bool BoxTouches(const ColliderState& c, const Vector3& center, const Vector3& half, const Quaternion& rot) {
    const ShapeGeom& g = c.geom;
    const btTransform frame = ShapeFrame(c);
    const btTransform queryFrame(ToBt(rot), ToBt(center));
    switch (g.kind) {
        case ShapeDesc::Kind::Box: {
            // Both boxes are handed over as a centre, three world axes and half extents. The
            // columns of the collider's basis are its axes in world space.
            Vector3 qa[3] = {rot * Vector3::right, rot * Vector3::up, rot * Vector3::forward};
            const btMatrix3x3& m = frame.getBasis();
            Vector3 ca[3] = {FromBt(m.getColumn(0)), FromBt(m.getColumn(1)), FromBt(m.getColumn(2))};
            return BoxBox(center, qa, half, FromBt(frame.getOrigin()), ca, g.halfExtents);
        }
        case ShapeDesc::Kind::Sphere: {
            // Seen from the query box the sphere test is a clamp: the nearest box point to the
            // sphere's centre has to lie within the sphere's radius.
            Vector3 p = Quaternion::Inverse(rot) * (FromBt(frame.getOrigin()) - center);
            Vector3 q = Vector3::Max(Vector3::Min(p, half), -half);
            return (p - q).SqrMagnitude() <= g.radius * g.radius;
        }
        case ShapeDesc::Kind::Capsule:
        case ShapeDesc::Kind::Controller: {
            btBoxShape box(ToBt(half));
            // Bullet carves the margin out of a box's core dimensions. With a margin of zero the
            // core has the full half extents.
            box.setMargin(0);
            return ConvexOverlap(box, queryFrame, c);
        }
        case ShapeDesc::Kind::Mesh: {
            if (g.hull) {
                btBoxShape box(ToBt(half));
                box.setMargin(0);
                return ConvexOverlap(box, queryFrame, c);
            }
            btVector3 mn, mx;
            btBoxShape box(ToBt(half));
            // getAabb rotates the core and then adds the margin along the world axes. For half
            // extents of 1 turned by 45 degrees, a margin of 0.04 would give about 1.40 instead of
            // 1.41 and could miss triangles at the edges.
            box.setMargin(0);
            box.getAabb(queryFrame, mn, mx);
            bool found = false;
            const Quaternion inv = Quaternion::Inverse(rot);
            ForTriangles(c, mn, mx, [&](const Vector3& a, const Vector3& b, const Vector3& cc) {
                // Moving the triangle into the query box's frame leaves a box centred on the
                // origin and aligned with the axes, described by half alone.
                found = TriangleBox(inv * (a - center), inv * (b - center), inv * (cc - center), half);
                return found;
            });
            return found;
        }
        case ShapeDesc::Kind::None: break;
    }
    return false;
}

/// Broadphase ray walk that runs a narrowphase per candidate object.
template <class F>
struct RayWalk : btBroadphaseRayCallback {
    F fn;
    explicit RayWalk(F f) : fn(std::move(f)) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // The walk passes itself along so that fn can lower m_lambda_max once it has a hit.
        fn(static_cast<const btCollisionObject*>(proxy->m_clientObject), *this);
        return true;
    }
};

/// Broadphase boxes end exactly at the shapes' surfaces; queries look a little further so that touching counts.
constexpr float kBroadphasePad = 1e-3f;

/// Walks the broadphase along a ray of unit direction `dir` and `length` metres.
template <class F>
void WalkRay(btBroadphaseInterface& bp, const btVector3& from, const btVector3& dir, float length, F fn) {
    RayWalk<F> walk(std::move(fn));
    const btVector3 to = from + dir * (length + kBroadphasePad);
    for (int i = 0; i < 3; ++i) {
        // A zero component would divide by zero, so a huge value stands in for the inverse. The
        // signs are derived from the inverse and tell the box test which side the ray enters first
        // on each axis.
        walk.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
        walk.m_signs[i] = walk.m_rayDirectionInverse[i] < 0;
    }
    // The limit is in metres, which holds only because dir has unit length.
    walk.m_lambda_max = length + kBroadphasePad;
    bp.rayTest(from, to, walk);
}

template <class F>
void WalkBox(btBroadphaseInterface& bp, const btVector3& mn, const btVector3& mx, F fn) {
    struct Walk : btBroadphaseAabbCallback {
        F* fn;
        bool process(const btBroadphaseProxy* proxy) override {
            (*fn)(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } walk;
    walk.fn = &fn;
    const btVector3 pad(kBroadphasePad, kBroadphasePad, kBroadphasePad);
    bp.aabbTest(mn - pad, mx + pad, walk);
}

// Validates a ray and prepares it for the walk. Non-finite vectors, a NaN or negative distance and
// a direction of almost no length make the query find nothing.
bool RayArgs(const Vector3& origin, const Vector3& dir, float& maxDistance, Vector3& unit) {
    if (!IsFinite(origin) || !IsFinite(dir) || std::isnan(maxDistance) || maxDistance < 0) return false;
    float len = dir.Magnitude();
    if (!(len > 1e-12f)) return false;
    unit = dir / len;
    // An infinite distance is accepted above and cut down here, so that the end point of the ray
    // stays finite.
    maxDistance = std::min(maxDistance, Physics::kMaxRayLength);
    return true;
}

}  // namespace

// Returns false and leaves min and max untouched when the collider has no place in the world: it
// needs either its own object or a child slot in a body that is in the world.
bool WorldImpl::ShapeBounds(ColliderState& s, Vector3& min, Vector3& max) {
    Flush();
    if (!s.valid || (!s.object && !(s.body && s.body->inWorld && s.child >= 0))) return false;
    btVector3 mn, mx;
    s.shape->getAabb(ShapeFrame(s), mn, mx);
    min = FromBt(mn);
    max = FromBt(mx);
    return true;
}

bool WorldImpl::Raycast(const Vector3& origin, const Vector3& dirIn, float maxDistance, const QueryFilter& f,
                        RaycastHit& out) {
    Vector3 dir;
    if (!RayArgs(origin, dirIn, maxDistance, dir)) return false;
    Flush();
    // Each later collider is tested only up to the best hit so far, which rejects farther ones
    // early.
    float best = maxDistance;
    ColliderState* bestCollider = nullptr;
    Vector3 bestNormal;
    WalkRay(*broadphase, ToBt(origin), ToBt(dir), maxDistance, [&](const btCollisionObject* o, btBroadphaseRayCallback& walk) {
        ForColliders(o, [&](ColliderState& c) {
            if (!Accept(c, f, *this)) return;
            float t;
            Vector3 n;
            if (!RayCollider(c, origin, dir, best, t, n)) return;
            // At equal distance the collider with the lower serial wins, so the result does not
            // depend on the broadphase's visiting order. If serials 7 and 3 are both hit at 5
            // metres, 3 is returned either way round.
            if (bestCollider && (t > best || (t == best && c.serial > bestCollider->serial))) return;
            best = t;
            bestCollider = &c;
            bestNormal = n;
            // The small slack keeps colliders at the same distance within reach, which the tie
            // rule above needs.
            walk.m_lambda_max = std::min(walk.m_lambda_max, t + 1e-4f);
        });
    });
    // On a miss out is left as it was, so callers must look at the return value first.
    if (!bestCollider) return false;
    out.distance = best;
    out.point = origin + dir * best;
    out.normal = bestNormal;
    out.collider = bestCollider->collider;
    return true;
}

void WorldImpl::RaycastAll(const Vector3& origin, const Vector3& dirIn, float maxDistance, const QueryFilter& f,
                           std::vector<RaycastHit>& out) {
    out.clear();
    Vector3 dir;
    if (!RayArgs(origin, dirIn, maxDistance, dir)) return;
    Flush();
    WalkRay(*broadphase, ToBt(origin), ToBt(dir), maxDistance, [&](const btCollisionObject* o, btBroadphaseRayCallback&) {
        ForColliders(o, [&](ColliderState& c) {
            if (!Accept(c, f, *this)) return;
            float t;
            Vector3 n;
            // The full distance is passed each time, since a near hit must not hide the ones
            // behind it. A collider contributes one hit per visit, the one RayCollider reports.
            if (!RayCollider(c, origin, dir, maxDistance, t, n)) return;
            out.push_back({origin + dir * t, n, t, c.collider});
        });
    });
    // Results are ordered by creation and not by distance, which makes them repeatable. A caller
    // that wants the nearest first has to sort again.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.collider->CreationSerial() < b.collider->CreationSerial();
    });
}

void WorldImpl::OverlapSphere(const Vector3& center, float radius, const QueryFilter& f, std::vector<Collider*>& out) {
    out.clear();
    // A radius of zero is allowed and asks which colliders contain or touch the point.
    if (!IsFinite(center) || !IsFinite(radius) || radius < 0) return;
    Flush();
    btVector3 e(radius, radius, radius);
    // The broadphase is asked for the cube around the sphere, so a collider near a corner of that
    // cube may still fail SphereTouches.
    WalkBox(*broadphase, ToBt(center) - e, ToBt(center) + e, [&](const btCollisionObject* o) {
        ForColliders(o, [&](ColliderState& c) {
            if (Accept(c, f, *this) && SphereTouches(c, center, radius)) out.push_back(c.collider);
        });
    });
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->CreationSerial() < b->CreationSerial(); });
}

void WorldImpl::OverlapBox(const Vector3& center, const Vector3& half, const Quaternion& rotIn, const QueryFilter& f,
                           std::vector<Collider*>& out) {
    out.clear();
    if (!IsFinite(center) || !IsFinite(half) || !IsFinite(rotIn) || half.x < 0 || half.y < 0 || half.z < 0) return;
    Flush();
    // Normalized only after the finite check. The same rotation then feeds both the broadphase
    // bounds and the exact test, so the two agree about the box.
    Quaternion rot = rotIn.Normalized();
    btBoxShape box(ToBt(half));
    // As in BoxTouches, a zero margin keeps the bounds of a rotated box from coming out too small.
    box.setMargin(0);
    btVector3 mn, mx;
    box.getAabb(btTransform(ToBt(rot), ToBt(center)), mn, mx);
    WalkBox(*broadphase, mn, mx, [&](const btCollisionObject* o) {
        ForColliders(o, [&](ColliderState& c) {
            if (Accept(c, f, *this) && BoxTouches(c, center, half, rot)) out.push_back(c.collider);
        });
    });
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->CreationSerial() < b->CreationSerial(); });
}

}  // namespace engine::detail
