/*
 * Mirrors the colliders, rigidbodies and joints of a scene into a Bullet dynamics world and keeps
 * the two in step. Changes are queued on dirty lists, and Flush works them off in dependency
 * order: shapes and collision objects, then bodies, then joints. A solid collider of a dynamic
 * body becomes part of that body's core shape, while other valid colliders get a collision object
 * of their own. Poll looks for scene changes, SyncTransforms carries scene poses into Bullet, and
 * WriteBack carries simulated poses back. Bullet objects point back to their state through a tag
 * in the user pointer, which the filters and ColliderOf rely on.
 */
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Log.h"
#include "engine/core/Mesh.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/detail/BakedMesh.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsSettings.h"

namespace engine::detail {

namespace {

constexpr float kDefaultFriction = 0.6f;
constexpr float kHullMargin = 0.005f;   // metres; a hull's surface is its points plus this
// PlaceCollider's boxes get the smaller of the two limits in BuildShape: a smallest half extent of
// 0.1 gives a margin of 0.02, while 0.5 would give 0.1 and is held at 0.04.
constexpr float kBoxMargin = 0.04f;     // metres; never more than a fifth of the smallest half extent
constexpr float kSleepLinear = 0.2f;    // m/s below which a body may fall asleep
constexpr float kSleepAngular = 0.2f;   // rad/s

// The list lives on the heap and is not destroyed at exit, so a world that is torn down late
// during static destruction can still remove itself from it.
std::vector<WorldImpl*>& Worlds() {
    static auto* worlds = new std::vector<WorldImpl*>();
    return *worlds;
}

const ActorTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const ActorTag*>(o->getUserPointer()) : nullptr;
}

/// How one side of a pair takes part in the broadphase rules.
struct Side {
    const BodyState* body = nullptr;  // the body it belongs to (also for a collider of that body)
    bool trigger = false;
    bool dynamic = false;             // a dynamic body's collision object
    bool core = false;                // a kinematic body's core (never collides)
    bool moving = false;              // has a body or is a controller
};

// Turns a tag into the facts WorldFilter decides on. An object without a tag keeps the defaults.
// The casts need the tag to sit at the very start of BodyState and ColliderState, because the user
// pointer holds the address of the tag and not of the state.
Side Classify(const btCollisionObject* o) {
    Side s;
    const ActorTag* tag = TagOf(o);
    if (!tag) return s;
    if (tag->kind == ActorKind::Body) {
        auto* b = reinterpret_cast<const BodyState*>(tag);
        s.body = b;
        s.dynamic = !b->kinematic;
        s.core = b->kinematic;
        s.moving = true;
    } else {
        auto* c = reinterpret_cast<const ColliderState*>(tag);
        // A collider with its own object still names its body, so that a trigger or kinematic part
        // can be kept from pairing with the rest of the same body.
        s.body = c->body;
        s.trigger = c->role == ObjectRole::Trigger;
        s.moving = c->body != nullptr || c->role == ObjectRole::Controller;
    }
    return s;
}

/// The one collider of a collision object when it has exactly one, else nullptr.
const ColliderState* SingleCollider(const btCollisionObject* o) {
    const ActorTag* tag = TagOf(o);
    if (!tag) return nullptr;
    if (tag->kind == ActorKind::Collider) return reinterpret_cast<const ColliderState*>(tag);
    auto* b = reinterpret_cast<const BodyState*>(tag);
    // Null for a body with several children, and for a kinematic core, whose child list is empty.
    // The single entry may itself be null after its collider left and before the body is rebuilt.
    return b->children.size() == 1 ? b->children[0] : nullptr;
}

// Bullet calls this for child shapes inside compounds, where the dispatcher cannot tell the
// colliders apart. BuildShape stores the collider in the shape's user pointer and Remove clears
// it, so a shape waiting in the graveyard gets no rule applied here.
bool CompoundChildFilter(const btCollisionShape* a, const btCollisionShape* b) {
    auto* ca = static_cast<const ColliderState*>(a->getUserPointer());
    auto* cb = static_cast<const ColliderState*>(b->getUserPointer());
    if (!ca || !cb) return true;
    return ca->world->PairAllowed(*ca, *cb);
}

// The result depends on the order of the calls, so the same parents in a different order give a
// different key.
uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Uses the raw bit pattern, so a NaN with unchanged bits hashes to the same value each time, while
// 0.0 and -0.0 count as different.
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Number of ancestors: 0 for a root object, 2 for a grandchild. WriteBack uses it to write parents
// before their children.
int Depth(const SceneObject& o) {
    int d = 0;
    for (const Transform* t = o.transform.Parent(); t; t = t->Parent()) ++d;
    return d;
}

/// Hash of the local poses from `o` up to (not including) `stop`: changes when a child collider moves on its body.
uint64_t LocalChainKey(const SceneObject& o, const SceneObject& stop) {
    uint64_t h = 1469598103934665603ull;
    for (const Transform* t = &o.transform; t && &t->Owner() != &stop; t = t->Parent()) {
        Vector3 p = t->LocalPosition(), s = t->LocalScale();
        Quaternion q = t->LocalRotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) h = Mix(h, Bits(f));
    }
    return h;
}

// Separate from the other warning bits because BuildShape clears it after a successful build: a
// collider that breaks again later is reported again.
constexpr uint32_t kRefusedBit = 1u << 4;

const char* KindName(ShapeDesc::Kind k) {
    switch (k) {
        case ShapeDesc::Kind::Box: return "BoxCollider";
        case ShapeDesc::Kind::Sphere: return "SphereCollider";
        case ShapeDesc::Kind::Capsule: return "CapsuleCollider";
        case ShapeDesc::Kind::Mesh: return "MeshCollider";
        case ShapeDesc::Kind::Controller: return "CharacterController";
        case ShapeDesc::Kind::None: break;
    }
    return "Collider";
}

/// Removes the entry at `slot` by moving the last one into it (entries know their slot); returns the removed one.
template <class T>
std::unique_ptr<T> SwapRemove(std::vector<std::unique_ptr<T>>& list, size_t slot) {
    // The wanted entry is moved out first, so the last one can take its place. Removing slot 1
    // from A, B, C, D leaves A, D, C with D's slot set to 1. The order of the list is therefore
    // not kept.
    std::unique_ptr<T> out = std::move(list[slot]);
    if (slot + 1 != list.size()) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
    return out;
}

void WarnOnce(uint32_t& warned, uint32_t bit, std::string_view text) {
    if (warned & bit) return;
    warned |= bit;
    Log::Warning(text);
}

}  // namespace

/// The broadphase filter: which collision objects may ever pair up. Rules that change at run time (layers,
/// ignored pairs) are checked by the dispatcher on every step.
struct WorldFilter : btOverlapFilterCallback {
    // Pairs that are refused here are not stored at all. Two static colliders never pair, nor does
    // a static one with a kinematic one or a controller, since neither side is dynamic. A trigger
    // needs a moving partner, or must be moving itself.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!TagOf(o0) || !TagOf(o1)) return false;
        Side a = Classify(o0), b = Classify(o1);
        // The core of a kinematic body has an empty shape; its colliders take part through their
        // own objects.
        if (a.core || b.core) return false;
        if (a.body && a.body == b.body) return false;
        if (a.trigger || b.trigger) return a.moving || b.moving;
        return a.dynamic || b.dynamic;
    }
};

/// The dispatcher: adds the run-time rules (layer matrix, body masks, ignored pairs) to Bullet's own.
class WorldDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
        // Bullet's own test comes first because it drops pairs cheaply, for instance when both
        // objects are inactive.
        if (!btCollisionDispatcher::needsCollision(o0, o1)) return false;
        const ColliderState* a = SingleCollider(o0);
        const ColliderState* b = SingleCollider(o1);
        if (a && b) return a->world->PairAllowed(*a, *b);
        return true;  // compound children are filtered one by one (CompoundChildFilter)
    }
};

// ---------------------------------------------------------------------------------------------------------------

btTransform ColliderState::ShapeWorld() const {
    // A controller's capsule stays upright whatever its object's rotation.
    if (controllerShape) return btTransform(btQuaternion::getIdentity(), ToBt(pos + geom.offset));
    // The offset was already multiplied by the scale in BuildShape, so just the rotation is
    // applied here. With a quarter turn about z, an offset of (1, 0, 0) ends up at pos + (0, 1,
    // 0).
    btTransform t(ToBt(rot), ToBt(pos));
    t.setOrigin(t.getOrigin() + t.getBasis() * ToBt(geom.offset));
    return t;
}

// Kinematic and controller objects are rigid bodies with a velocity of their own. A trigger object
// is not, so it falls through to its body. For a dynamic body the stored preVelocity is returned
// rather than the core's current velocity, and a collider without a body counts as at rest.
Vector3 ColliderState::Velocity() const {
    if (object) {
        if (auto* rb = btRigidBody::upcast(object.get())) return FromBt(rb->getLinearVelocity());
    }
    if (body) return body->kinematic ? FromBt(body->core->getLinearVelocity()) : body->preVelocity;
    return Vector3::zero;
}

Vector3 BodyState::LinearVelocity() const { return FromBt(core->getLinearVelocity()); }

const std::vector<WorldImpl*>& WorldImpl::All() { return Worlds(); }

WorldImpl::WorldImpl(PhysicsWorld& o, Scene& s) : owner(&o), scene(&s) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<WorldDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    filter = std::make_unique<WorldFilter>();
    // Must be set before the first object is added, because the filter is asked when a pair is
    // formed and not again for pairs that already exist.
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    // Makes Bullet sort the pairs before dispatch, so results do not hang on the order in which
    // the pair cache happens to hold them.
    world->getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Bullet then refreshes the boxes of active objects only. Code that moves a static or sleeping
    // object must call updateSingleAabb itself, as SyncTransforms does.
    world->setForceUpdateAllAabbs(false);
    // Kept as a copy, because ConfigureCore hands it to each body that uses gravity.
    gravity = Settings().gravity;
    world->setGravity(ToBt(gravity));
    matrixVersion = Settings().matrixVersion;
    // These two callbacks are process-wide Bullet globals shared by all worlds. That works because
    // CompoundChildFilter finds the right world through the collider.
    gCompoundChildShapePairCallback = &CompoundChildFilter;
    gCompoundCompoundChildShapePairCallback = &CompoundChildFilter;
    Worlds().push_back(this);
}

WorldImpl::~WorldImpl() {
    std::erase(Worlds(), this);
    // Constraints go first since they refer to the bodies. The state pointer in each component is
    // cleared as well, so no component that outlives this world is left with a dangling pointer.
    for (auto& j : joints) {
        ReleaseConstraint(*j);
        j->joint->state.Get() = nullptr;
    }
    for (auto& c : colliders) {
        RemoveObject(*c);
        c->collider->state.Get() = nullptr;
    }
    for (auto& b : bodies) {
        RemoveCore(*b);
        b->rb->state.Get() = nullptr;
    }
    // Bodies may still reference shapes of colliders: drop them first.
    bodies.clear();
    colliders.clear();
    joints.clear();
}

void WorldImpl::CollectRegistered(std::vector<Ref<Component>>& out) const {
    for (auto& b : bodies) out.emplace_back(b->rb);
    for (auto& c : colliders) out.emplace_back(c->collider);
    for (auto& j : joints) out.emplace_back(j->joint);
}

// --- Registration ----------------------------------------------------------------------------------------------

BodyState* WorldImpl::FindBody(const SceneObject& o) const {
    // The search starts at the object itself and goes up, so the nearest body wins. A Rigidbody
    // that is not registered with this world is passed over, which Remove relies on when it hands
    // colliders to the next body up.
    for (const Transform* t = &o.transform; t; t = t->Parent())
        for (auto& comp : t->Owner().Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (BodyState* b = rb->state.Get(); b && b->world == this) return b;
    return nullptr;
}

// Identifies the parents above the object, without the object itself. Index and generation both go
// in, so a new parent that reuses a freed handle index still changes the key.
uint64_t WorldImpl::ChainKey(const SceneObject& o) const {
    uint64_t h = 0;
    for (const Transform* t = o.transform.Parent(); t; t = t->Parent()) {
        HandleId id = t->Handle();
        h = Mix(h, (uint64_t(id.index) << 32) | id.generation);
    }
    return h;
}

void WorldImpl::QueueCollider(ColliderState& s) {
    // The flag keeps each state on the list at most once. Flush clears it before it handles the
    // entry, so the entry can be queued again from within that work.
    if (s.dirty) return;
    s.dirty = true;
    dirtyColliders.push_back(&s);
}

void WorldImpl::QueueBody(BodyState& b) {
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies.push_back(&b);
}

// Moves a collider from its present body to another one, or to none, and queues both bodies. When
// the body stays the same it returns without queueing, so callers that need a rebuild anyway must
// queue it themselves, as Add does.
void WorldImpl::Attach(ColliderState& s, BodyState* body) {
    if (s.body == body) return;
    if (BodyState* old = s.body) {
        std::erase(old->colliders, &s);
        if (s.wheel) std::erase(old->wheels, static_cast<WheelCollider*>(s.collider));
        if (s.child >= 0) {
            // The old body's shape still points at this collider's shape until it is rebuilt.
            for (auto*& c : old->children)
                if (c == &s) c = nullptr;
            s.child = -1;
        }
        QueueBody(*old);
    }
    s.body = body;
    if (body) {
        // Sorted by creation serial, so the order of compound children does not depend on the
        // order in which colliders were attached.
        auto at = std::upper_bound(body->colliders.begin(), body->colliders.end(), &s,
                                   [](const ColliderState* a, const ColliderState* b) { return a->serial < b->serial; });
        body->colliders.insert(at, &s);
        if (s.wheel) {
            auto* w = static_cast<WheelCollider*>(s.collider);
            auto wat = std::upper_bound(body->wheels.begin(), body->wheels.end(), w, [](const WheelCollider* a,
                                                                                      const WheelCollider* b) {
                return a->CreationSerial() < b->CreationSerial();
            });
            body->wheels.insert(wat, w);
        }
        QueueBody(*body);
    }
    if (s.geom.kind == ShapeDesc::Kind::Mesh) s.shapeDirty = true;  // hull or triangles depends on the body
    QueueCollider(s);
}

// The state is owned by a unique_ptr, so its address stays fixed while the vector grows and raw
// pointers to it can be kept by the component, the body and the dirty lists.
void WorldImpl::Add(Collider& c) {
    if (c.state.Get()) return;
    auto s = std::make_unique<ColliderState>();
    s->world = this;
    s->collider = &c;
    s->serial = c.CreationSerial();
    s->slot = colliders.size();
    s->wheel = dynamic_cast<WheelCollider*>(&c) != nullptr;
    s->controllerShape = dynamic_cast<CharacterController*>(&c) != nullptr;
    s->layer = c.Owner().layer;
    s->chainKey = ChainKey(c.Owner());
    s->pos = c.GetTransform().Position();
    s->rot = c.GetTransform().Rotation();
    ColliderState* raw = s.get();
    c.state.Get() = raw;
    colliders.push_back(std::move(s));
    Attach(*raw, FindBody(c.Owner()));
    // Attach returns early when there is no body, and a static collider would then not be queued.
    // If Attach did queue it, this call changes nothing.
    QueueCollider(*raw);
}

void WorldImpl::Remove(Collider& c) {
    ColliderState* s = c.state.Get();
    if (!s) return;
    // Sleeping bodies that rest on a static collider would hang in the air once it is gone. The
    // box has to be read now, while the object still exists.
    if (s->object && s->role == ObjectRole::Static && s->object->getBroadphaseHandle()) {
        btVector3 mn, mx;
        s->object->getCollisionShape()->getAabb(s->object->getWorldTransform(), mn, mx);
        WakeAround(mn, mx);
    }
    RemoveObject(*s);
    Attach(*s, nullptr);
    // Has to follow Attach, which may have just put this state on the list again.
    std::erase(dirtyColliders, s);
    if (s->shape) {
        // A compound may still hold the shape until its body is rebuilt (at the next flush).
        s->shape->setUserPointer(nullptr);
        graveyard.push_back(std::move(s->shape));
        graveBakes.push_back(std::move(s->baked));
    }
    std::erase(waiting, s);
    c.state.Get() = nullptr;
    // Destroys the state, as the returned owner is dropped. By this point no list, body or
    // component may refer to it.
    SwapRemove(colliders, s->slot);
}

void WorldImpl::Add(Rigidbody& rb) {
    if (rb.state.Get()) return;
    auto b = std::make_unique<BodyState>();
    b->world = this;
    b->rb = &rb;
    b->slot = bodies.size();
    b->kinematic = rb.IsKinematic();
    b->pos = rb.GetTransform().Position();
    b->rot = rb.GetTransform().Rotation();
    b->depth = Depth(rb.Owner());
    // The core starts with an empty shape and outside the Bullet world. RebuildBody gives it
    // shape, mass and pose at the next Flush.
    btRigidBody::btRigidBodyConstructionInfo info(rb.Mass(), nullptr, &b->empty);
    b->core = std::make_unique<btRigidBody>(info);
    b->core->setUserPointer(&b->tag);
    // Velocities set before registration are handed to the core, where RebuildBody reads them and
    // carries them over.
    b->core->setLinearVelocity(ToBt(*rb.pendingVelocity));
    b->core->setAngularVelocity(ToBt(*rb.pendingAngularVelocity));
    *rb.pendingVelocity = Vector3::zero;
    *rb.pendingAngularVelocity = Vector3::zero;
    BodyState* raw = b.get();
    rb.state.Get() = raw;
    bodies.push_back(std::move(b));
    QueueBody(*raw);
    // Colliders below this object may have belonged to a body higher up or to none, and this one
    // can now be the nearest.
    Reattach(rb.Owner());
    // Lets Flush retry joints that could not hold until now, since the new body may be the one
    // they need.
    jointsDirty = true;
}

void WorldImpl::Reattach(const SceneObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (ColliderState* s = c->state.Get(); s && s->world == this) Attach(*s, FindBody(c->Owner()));
}

void WorldImpl::Remove(Rigidbody& rb) {
    BodyState* b = rb.state.Get();
    if (!b) return;
    *rb.pendingVelocity = Vector3::zero;
    *rb.pendingAngularVelocity = Vector3::zero;
    // Walks a copy, so the body's own list may change while constraints are released. The joints
    // stay registered and are marked for a new build.
    for (JointState* j : std::vector<JointState*>(b->joints)) {
        ReleaseConstraint(*j);
        j->dirty = true;
        jointsDirty = true;
    }
    if (b->inWorld) {
        btVector3 mn, mx;
        b->core->getAabb(mn, mx);
        RemoveCore(*b);
        WakeAround(mn, mx);
    }
    // Cleared before the colliders are handed on, because FindBody skips a Rigidbody without a
    // state. Otherwise it would return the body that is being removed.
    rb.state.Get() = nullptr;
    for (ColliderState* s : std::vector<ColliderState*>(b->colliders)) Attach(*s, FindBody(s->collider->Owner()));
    // Comes after the Attach calls, which queue the old body each time a collider leaves it.
    std::erase(dirtyBodies, b);
    for (BodyState* linked : b->noCollide) std::erase(linked->noCollide, b);  // links are kept on both sides
    SwapRemove(bodies, b->slot);
}

void WorldImpl::Add(Joint& j) {
    if (j.state.Get()) return;
    auto s = std::make_unique<JointState>();
    s->world = this;
    s->joint = &j;
    s->slot = joints.size();
    j.state.Get() = s.get();
    joints.push_back(std::move(s));
    jointsDirty = true;
}

void WorldImpl::Remove(Joint& j) {
    JointState* s = j.state.Get();
    if (!s) return;
    ReleaseConstraint(*s);
    j.state.Get() = nullptr;
    SwapRemove(joints, s->slot);
}

void WorldImpl::ShapeChanged(ColliderState& s) {
    s.shapeDirty = true;
    QueueCollider(s);
}

void WorldImpl::TriggerChanged(ColliderState& s) { QueueCollider(s); }

void WorldImpl::BodyChanged(BodyState& b) {
    bool kin = b.rb->IsKinematic();
    // The stored flag still has the old value, since RebuildBody is what updates it. Mesh
    // colliders need a new shape because a dynamic body takes a hull where a kinematic one can
    // keep triangles.
    if (kin != b.kinematic)
        for (ColliderState* c : b.colliders) {
            if (c->geom.kind == ShapeDesc::Kind::Mesh) c->shapeDirty = true;
            QueueCollider(*c);
        }
    QueueBody(b);
}

void WorldImpl::BodySettingsChanged(BodyState& b) {
    // A queued body, or one outside the world, gets its settings from ConfigureCore when
    // RebuildBody runs.
    if (b.dirty || !b.inWorld) return;
    ConfigureCore(b);
    if (!b.kinematic) b.core->activate(true);
}

void WorldImpl::JointChanged(JointState& j) {
    j.dirty = true;
    jointsDirty = true;
}

// Drops what Bullet has cached for the object's pairs, contacts included, but keeps the pairs. The
// next step asks the filters again. A collider merged into a dynamic body has no object, so the
// body's core is used.
void WorldImpl::RefilterCollider(ColliderState& s) {
    btCollisionObject* o = s.object ? s.object.get() : (s.body && s.body->inWorld ? s.body->core.get() : nullptr);
    if (o && o->getBroadphaseHandle())
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher.get());
}

// Covers the core and also the colliders that have their own objects, such as triggers on the
// body.
void WorldImpl::RefilterBody(BodyState& b) {
    if (b.inWorld && b.core->getBroadphaseHandle())
        broadphase->getOverlappingPairCache()->cleanProxyFromPairs(b.core->getBroadphaseHandle(), dispatcher.get());
    for (ColliderState* c : b.colliders)
        if (c->object) RefilterCollider(*c);
}

void WorldImpl::RefilterAll() {
    btOverlappingPairCache* cache = broadphase->getOverlappingPairCache();
    btBroadphasePairArray& pairsArray = cache->getOverlappingPairArray();
    for (int i = 0; i < pairsArray.size(); ++i) cache->cleanOverlappingPair(pairsArray[i], dispatcher.get());
}

// Decides by rising priority: the layer matrix gives the default, an include mask on either body
// can allow the pair, and an exclude mask on either body refuses it even if it was included.
// Ignored pairs and linked bodies are refused last.
bool WorldImpl::PairAllowed(const ColliderState& a, const ColliderState& b) const {
    if (&a == &b) return false;
    if (a.body && a.body == b.body) return false;
    const PhysicsSettings& set = Settings();
    bool allowed = set.LayersCollide(a.layer, b.layer);
    // Masking with 31 keeps the shift within the 32 bits: layer 33 would share bit 1 with layer 1.
    const uint32_t bitA = 1u << (a.layer & 31), bitB = 1u << (b.layer & 31);
    if (a.body && (a.body->rb->IncludeLayers() & bitB)) allowed = true;
    if (b.body && (b.body->rb->IncludeLayers() & bitA)) allowed = true;
    if (a.body && (a.body->rb->ExcludeLayers() & bitB)) return false;
    if (b.body && (b.body->rb->ExcludeLayers() & bitA)) return false;
    if (!allowed) return false;
    if (set.Ignored(a.serial, b.serial)) return false;
    // Looking through one side's list is enough, because the links are kept on both bodies.
    if (a.body && b.body)
        for (const BodyState* n : a.body->noCollide)
            if (n == b.body) return false;
    return true;
}

// Maps a Bullet hit back to its collider. For a compound the child index matches the position in
// children, as RebuildBody fills both in the same order. For a lone shape the index is ignored.
// The result can be null, also for a child that left before the rebuild.
ColliderState* WorldImpl::ColliderOf(const btCollisionObject* o, int childIndex) {
    const ActorTag* tag = TagOf(o);
    if (!tag) return nullptr;
    if (tag->kind == ActorKind::Collider) return const_cast<ColliderState*>(reinterpret_cast<const ColliderState*>(tag));
    auto* b = const_cast<BodyState*>(reinterpret_cast<const BodyState*>(tag));
    if (!b->compound) return b->children.size() == 1 ? b->children[0] : nullptr;
    if (childIndex < 0 || static_cast<size_t>(childIndex) >= b->children.size()) return nullptr;
    return b->children[static_cast<size_t>(childIndex)];
}

// --- Flush -----------------------------------------------------------------------------------------------------

void WorldImpl::Flush() {
    // Colliders whose mesh was being baked elsewhere are queued again once that bake is over,
    // whether it worked or not. After an erase the index stays, as the next entry has moved into
    // its place.
    if (!waiting.empty()) {
        for (size_t i = 0; i < waiting.size();) {
            ColliderState* s = waiting[i];
            if (!BakeCache::Instance().IsPending(s->waitFor)) {
                s->waiting = false;
                s->shapeDirty = true;
                QueueCollider(*s);
                waiting.erase(waiting.begin() + static_cast<long>(i));
            } else {
                ++i;
            }
        }
    }
    // Handling one entry can queue others, so the lists are worked off in rounds. The limit of 8
    // keeps states that go on queueing each other from looping forever.
    for (int round = 0; round < 8; ++round) {
        if (dirtyColliders.empty() && dirtyBodies.empty() && !jointsDirty) break;
        // Taking the list away first lets code inside the loop queue new entries without
        // disturbing the iteration.
        auto cs = std::move(dirtyColliders);
        dirtyColliders.clear();
        for (ColliderState* s : cs) {
            s->dirty = false;
            if (s->shapeDirty) BuildShape(*s);
            PlaceCollider(*s);
        }
        // Runs after the colliders, because PlaceCollider queues the bodies whose shape has to
        // change. They are then rebuilt in the same round.
        auto bs = std::move(dirtyBodies);
        dirtyBodies.clear();
        for (BodyState* b : bs) {
            b->dirty = false;
            RebuildBody(*b);
        }
        // Joints wait until no collider or body is left to do, so they are built against finished
        // cores. A joint that does not hold yet is tried again along with the dirty ones.
        if (!dirtyColliders.empty() || !dirtyBodies.empty()) continue;
        if (jointsDirty) {
            jointsDirty = false;
            for (size_t i = 0; i < joints.size(); ++i)
                if (joints[i]->dirty || !joints[i]->holding) BuildJoint(*joints[i]);
        }
    }
    // Shapes are dropped before the bakes, because a scaled triangle shape points at the tree
    // inside its bake.
    graveyard.clear();
    graveBakes.clear();
}

// Builds shape and geometry from the component's description. Everything is reset first and valid
// is set at the end, so any early return leaves the collider without a shape, and PlaceCollider
// then takes its object away.
void WorldImpl::BuildShape(ColliderState& s) {
    s.shapeDirty = false;
    s.valid = false;
    s.shape.reset();
    s.baked.reset();
    s.geom = ShapeGeom{};
    Collider& c = *s.collider;
    ShapeDesc d = c.Describe();
    s.geom.kind = d.kind;
    if (d.kind == ShapeDesc::Kind::None) return;
    // Absolute values make a mirrored object behave like its unmirrored twin. Poll compares
    // against the scale stored here, which is recorded even if the build is refused below.
    Vector3 scale = Abs(c.GetTransform().LossyScale());
    s.builtScale = scale;
    auto refuse = [&](const std::string& why) {
        WarnOnce(s.warned, kRefusedBit, std::string(KindName(d.kind)) + " on '" + c.Owner().name + "' has no shape: " + why);
    };
    if (!IsFinite(scale) || scale.x <= 0 || scale.y <= 0 || scale.z <= 0) {
        refuse("the object's scale has a zero axis");
        return;
    }
    ShapeGeom& g = s.geom;
    switch (d.kind) {
        case ShapeDesc::Kind::Box: {
            Vector3 size = Vector3::Scale(d.size, scale);
            if (!IsFinite(size) || !IsFinite(d.center) || size.x <= 0 || size.y <= 0 || size.z <= 0) {
                refuse("the box size " + ToString(d.size) + " has a zero, negative or non-finite axis");
                return;
            }
            g.halfExtents = size * 0.5f;
            g.offset = Vector3::Scale(d.center, scale);
            auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
            float minHalf = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
            box->setMargin(std::min(kBoxMargin, minHalf * 0.2f));
            s.shape = std::move(box);
            g.volume = size.x * size.y * size.z;
            break;
        }
        case ShapeDesc::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale
            // (1, 2, 1) gives 1.
            float r = d.radius * std::max({scale.x, scale.y, scale.z});
            if (!IsFinite(r) || !IsFinite(d.center) || r <= 0) {
                refuse("the radius must be positive and finite");
                return;
            }
            g.radius = r;
            g.offset = Vector3::Scale(d.center, scale);
            s.shape = std::make_unique<btSphereShape>(r);
            g.volume = 4.18879f * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Capsule:
        case ShapeDesc::Kind::Controller: {
            // A controller always stands along y; other capsules take their axis from the
            // description, clamped to 0..2.
            int axis = d.kind == ShapeDesc::Kind::Controller ? 1 : std::clamp(d.direction, 0, 2);
            float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z)
                                                                            : std::max(scale.x, scale.y);
            float r = d.radius * across;
            float h = d.height * scale[axis];
            if (!IsFinite(r) || !IsFinite(h) || !IsFinite(d.center) || r <= 0) {
                refuse("the radius must be positive and finite");
                return;
            }
            g.radius = r;
            // Height includes both caps, and Bullet wants just the straight part. Radius 0.5 and
            // height 2 give a half height of 0.5, so Bullet gets 1. With height 0.6 the value
            // would be negative; it becomes 0 and the capsule acts as a sphere.
            g.halfHeight = std::max(0.0f, h * 0.5f - r);
            g.axis = axis;
            g.offset = Vector3::Scale(d.center, scale);
            if (axis == 0)
                s.shape = std::make_unique<btCapsuleShapeX>(r, 2 * g.halfHeight);
            else if (axis == 1)
                s.shape = std::make_unique<btCapsuleShape>(r, 2 * g.halfHeight);
            else
                s.shape = std::make_unique<btCapsuleShapeZ>(r, 2 * g.halfHeight);
            g.volume = 3.14159265f * r * r * (2 * g.halfHeight) + 4.18879f * r * r * r;
            break;
        }
        case ShapeDesc::Kind::Mesh: {
            if (!d.mesh) return;  // no mesh yet: no shape, nothing to report
            // Asks the component and not the stored flag, which can still be old until RebuildBody
            // has run.
            bool dynamicBody = s.body && !s.body->rb->IsKinematic();
            bool hull = d.convex || dynamicBody;
            if (!d.convex && dynamicBody)
                WarnOnce(s.warned, 1u, "MeshCollider on '" + c.Owner().name +
                                           "': a dynamic body uses the convex hull of a non-convex mesh");
            // The mesh version is part of the key, so an edited mesh does not pick up the bake of
            // its former content. Hull and triangle bakes of one mesh are separate entries.
            BakeKey key{d.mesh->Id(), d.mesh->Version(), hull};
            BakeCache& cache = BakeCache::Instance();
            std::shared_ptr<const BakedMesh> data = cache.Find(key);
            // Someone else is baking this key. The collider stays without a shape and is put on
            // the waiting list once; Flush queues it again when the bake has ended.
            if (!data && cache.IsPending(key)) {
                s.waiting = true;
                s.waitFor = key;
                if (std::find(waiting.begin(), waiting.end(), &s) == waiting.end()) waiting.push_back(&s);
                return;
            }
            if (!data) {
                std::string error;
                cache.BeginBake(key);
                data = BakedMesh::Build(d.mesh->Vertices(), d.mesh->Indices(), hull, error);
                // Called before the result is checked, so a failed bake is also reported to the
                // cache and BeginBake has its counterpart.
                cache.EndBake(key, data);
                if (!data) {
                    refuse("mesh '" + d.mesh->name + "': " + error);
                    return;
                }
            }
            // Shared ownership keeps the baked data alive as long as the shape and g.mesh point
            // into it.
            s.baked = data;
            g.mesh = data.get();
            g.hull = hull;
            if (hull) {
                // The shape frame sits at the hull's centroid, so that a single hull needs no compound.
                g.offset = Vector3::Scale(data->centroid, scale);
                auto shape = std::make_unique<btConvexHullShape>();
                for (const Vector3& p : data->hullPoints) {
                    Vector3 q = Vector3::Scale(p, scale) - g.offset;
                    g.hullPoints.push_back(q);
                    // The false argument puts off the bounding box update, which is done once
                    // after the loop instead of for every point.
                    shape->addPoint(ToBt(q), false);
                }
                shape->recalcLocalAabb();
                shape->setMargin(kHullMargin);
                // Computes one plane per face as four floats: the unit normal and its dot product
                // with a point on the face. They are worked out from the scaled points because
                // uneven scale tilts the faces.
                for (size_t f = 0; f + 1 < data->faceStart.size(); ++f) {
                    int first = data->faceStart[f], end = data->faceStart[f + 1];
                    if (end - first < 3) continue;
                    Vector3 p0 = g.hullPoints[static_cast<size_t>(data->faceIndices[static_cast<size_t>(first)])];
                    Vector3 n;
                    // Splits the face into a fan of triangles around its first point and sums
                    // their cross products, so larger triangles weigh more. A unit square gives
                    // two vectors of length 1, a sum of length 2, and after division the unit
                    // normal.
                    for (int k = first + 1; k + 1 < end; ++k) {
                        Vector3 p1 = g.hullPoints[static_cast<size_t>(data->faceIndices[static_cast<size_t>(k)])];
                        Vector3 p2 = g.hullPoints[static_cast<size_t>(data->faceIndices[static_cast<size_t>(k + 1)])];
                        n += Vector3::Cross(p1 - p0, p2 - p0);
                    }
                    float len = n.Magnitude();
                    // Written as a negated comparison so that a NaN length is skipped along with
                    // faces of almost no area.
                    if (!(len > 1e-12f)) continue;
                    n = n / len;
                    g.hullPlanes.insert(g.hullPlanes.end(), {n.x, n.y, n.z, Vector3::Dot(n, p0)});
                }
                s.shape = std::move(shape);
                // Volume grows with the product of the axes: scale (2, 1, 3) makes it six times as
                // large.
                g.volume = data->volume * scale.x * scale.y * scale.z;
            } else {
                g.meshScale = scale;
                s.shape = std::make_unique<btScaledBvhTriangleMeshShape>(data->bvh.get(), ToBt(scale));
                g.volume = data->volume * scale.x * scale.y * scale.z;
                // Triangles keep the mesh origin as their frame, so the centroid goes in its own
                // field. For a hull the offset holds it. RebuildBody adds both and so handles
                // either case.
                g.centroid = Vector3::Scale(data->centroid, scale);
            }
            break;
        }
        case ShapeDesc::Kind::None:
            return;
    }
    s.shape->setUserPointer(&s);
    s.valid = true;
    s.warned &= ~kRefusedBit;
}

void WorldImpl::RemoveObject(ColliderState& s) {
    if (!s.object) return;
    // A broadphase handle shows that the object is in the Bullet world. It has to be taken out
    // before it is destroyed, or the world would keep a dangling pointer.
    if (s.object->getBroadphaseHandle()) {
        if (auto* rb = btRigidBody::upcast(s.object.get()))
            world->removeRigidBody(rb);
        else
            world->removeCollisionObject(s.object.get());
    }
    s.object.reset();
    s.role = ObjectRole::None;
}

// Decides how a collider shows up in Bullet. A valid solid one on a dynamic body gives up its own
// object and goes into the body's shape; otherwise the old object is replaced by a new one for the
// current role.
void WorldImpl::PlaceCollider(ColliderState& s) {
    Collider& c = *s.collider;
    const bool dynamicBody = s.body && !s.body->rb->IsKinematic();
    s.trigger = c.IsTrigger();
    if (s.valid && dynamicBody && !s.trigger && !s.controllerShape) {
        RemoveObject(s);
        QueueBody(*s.body);
        return;
    }
    // The collider was part of a body's shape and no longer is. Its entry becomes null at once so
    // that lookups do not report it, and the queued rebuild removes it from the shape.
    if (s.child >= 0 && s.body) {
        for (auto*& ch : s.body->children)
            if (ch == &s) ch = nullptr;
        QueueBody(*s.body);
    }
    s.child = -1;
    if (!s.valid) {
        RemoveObject(s);
        return;
    }
    // The order matters: a controller stays a controller even if it is a trigger or sits under a
    // body, and a trigger on a body is a trigger rather than a kinematic part.
    ObjectRole role = s.controllerShape ? ObjectRole::Controller
                      : s.trigger       ? ObjectRole::Trigger
                      : s.body          ? ObjectRole::Kinematic
                                        : ObjectRole::Static;
    RemoveObject(s);
    s.pos = c.GetTransform().Position();
    s.rot = c.GetTransform().Rotation();
    if (!IsFinite(s.pos) || !IsFinite(s.rot)) {
        WarnOnce(s.warned, 2u, "Collider on '" + c.Owner().name + "': non-finite transform ignored");
        return;
    }
    btTransform t = s.ShapeWorld();
    if (role == ObjectRole::Kinematic || role == ObjectRole::Controller) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shape.get());
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet works out the velocity of a kinematic body from its movement, so the object must
        // not fall asleep.
        rb->setActivationState(DISABLE_DEACTIVATION);
        rb->setWorldTransform(t);
        // Bullet measures kinematic motion from the interpolation transform to the world
        // transform. Starting with both equal gives zero velocity instead of a jump from the
        // origin.
        rb->setInterpolationWorldTransform(t);
        rb->setFriction(kDefaultFriction);
        rb->setUserPointer(&s.tag);
        world->addRigidBody(rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        s.object = std::move(rb);
    } else {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(s.shape.get());
        int flags = role == ObjectRole::Trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        flags |= (role == ObjectRole::Trigger && s.body) ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                          : btCollisionObject::CF_STATIC_OBJECT;
        o->setCollisionFlags(flags);
        o->setWorldTransform(t);
        o->setInterpolationWorldTransform(t);
        o->setFriction(kDefaultFriction);
        o->setUserPointer(&s.tag);
        world->addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Bullet skips a pair when both objects are inactive. A trigger on a body stays awake so
        // that it still meets sleeping ones, while static objects sleep and leave it to their
        // partner.
        o->forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        s.object = std::move(o);
        // A new static collider may now touch or overlap sleeping bodies, which would not react to
        // it until woken.
        if (role == ObjectRole::Static) {
            btVector3 mn, mx;
            s.object->getCollisionShape()->getAabb(t, mn, mx);
            WakeAround(mn, mx);
        }
    }
    s.role = role;
}

// Bullet places a body at its centre of mass and the scene at the object's origin. An unrotated
// body at (0, 1, 0) with a centre of (0, 0.5, 0) has its core at (0, 1.5, 0). WriteBack does the
// reverse.
btTransform WorldImpl::CoreTransform(const BodyState& b) const {
    btTransform t(ToBt(b.rot), ToBt(b.pos));
    t.setOrigin(t.getOrigin() + t.getBasis() * ToBt(b.com));
    return t;
}

void WorldImpl::RemoveCore(BodyState& b) {
    if (!b.inWorld) return;
    world->removeRigidBody(b.core.get());
    b.inWorld = false;
}

// Takes the core out of the world, works out children, centre of mass, shape and inertia afresh,
// and adds it again. The core object itself is kept, so pointers to it stay valid.
void WorldImpl::RebuildBody(BodyState& b) {
    Rigidbody& rb = *b.rb;
    const bool kin = rb.IsKinematic();
    btVector3 v = b.core->getLinearVelocity(), w = b.core->getAngularVelocity();
    RemoveCore(b);
    // Switching between kinematic and dynamic changes mesh shapes and whether colliders have their
    // own objects. This is settled right here for all colliders of the body, so their queue
    // entries are dropped.
    if (kin != b.kinematic) {
        b.kinematic = kin;
        for (ColliderState* c : b.colliders) {
            if (c->geom.kind == ShapeDesc::Kind::Mesh && !c->controllerShape) BuildShape(*c);
            c->dirty = false;
            std::erase(dirtyColliders, c);
            PlaceCollider(*c);
        }
        // PlaceCollider above queues this very body again. Since the rebuild is already under way,
        // that entry is withdrawn.
        b.dirty = false;
        std::erase(dirtyBodies, &b);
    }
    b.pos = rb.GetTransform().Position();
    b.rot = rb.GetTransform().Rotation();
    b.depth = Depth(rb.Owner());
    if (!IsFinite(b.pos) || !IsFinite(b.rot)) {
        WarnOnce(b.warned, 1u << 8, "Rigidbody on '" + rb.Owner().name + "': non-finite transform ignored");
        return;
    }

    b.children.clear();
    // A kinematic body gets no children: its colliders are separate objects and the core keeps the
    // empty shape.
    if (!kin)
        for (ColliderState* c : b.colliders)
            if (c->valid && !c->trigger && !c->controllerShape && !c->wheel) b.children.push_back(c);

    // Centre of mass: volume-weighted centre of the solid shapes, or the one the game set.
    if (rb.autoCenterOfMass) {
        Vector3 sum;
        float vol = 0;
        for (ColliderState* c : b.colliders) {
            if (!c->valid || c->trigger || c->wheel) continue;
            Vector3 p = c->collider->GetTransform().Position(), centre;
            Quaternion q = c->collider->GetTransform().Rotation();
            centre = p + q * (c->geom.offset + c->geom.centroid);
            // The lower limit lets a shape without volume still count and keeps the sum above
            // zero. With volumes 1 at x = 0 and 3 at x = 4 the centre lies at x = 3.
            float weight = std::max(c->geom.volume, 1e-9f);
            sum += centre * weight;
            vol += weight;
        }
        // Turns the world centre into the body's rotated frame without dividing by its scale,
        // which is the form CoreTransform expects.
        b.com = vol > 0 ? Quaternion::Inverse(b.rot) * (sum / vol - b.pos) : Vector3::zero;
    } else {
        b.com = rb.centerOfMass;
    }
    btTransform coreWorld = CoreTransform(b);

    btCollisionShape* shape = &b.empty;
    b.compound.reset();
    if (b.children.size() == 1) {
        ColliderState* c = b.children[0];
        c->pos = c->collider->GetTransform().Position();
        c->rot = c->collider->GetTransform().Rotation();
        btTransform local = coreWorld.inverse() * c->ShapeWorld();
        // The shape can be used directly if its frame coincides with the core, within about a
        // micrometre and a thousandth of a radian. The absolute value is needed since q and -q are
        // the same rotation. Otherwise a compound supplies the local pose.
        if (local.getOrigin().length2() < 1e-12f && std::fabs(local.getRotation().getW()) > 1 - 1e-7f) {
            shape = c->shape.get();
            c->child = 0;
        }
    }
    if (shape == &b.empty && !b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderState* c = b.children[i];
            c->pos = c->collider->GetTransform().Position();
            c->rot = c->collider->GetTransform().Rotation();
            b.compound->addChildShape(coreWorld.inverse() * c->ShapeWorld(), c->shape.get());
            // The index must equal the position in children, because ColliderOf uses Bullet's
            // child index to look there.
            c->child = static_cast<int>(i);
        }
        shape = b.compound.get();
    }
    // Remembers the hierarchy and local poses this shape was built from, so that Poll can tell
    // when they change.
    for (ColliderState* c : b.children) {
        c->chainKey = ChainKey(c->collider->Owner());
        c->localKey = LocalChainKey(c->collider->Owner(), rb.Owner());
    }

    b.core->setCollisionShape(shape);
    if (kin) {
        b.core->setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(1, 1, 1);
        if (shape != &b.empty)
            shape->calculateLocalInertia(rb.Mass(), inertia);
        else
            inertia *= rb.Mass();
        b.core->setMassProps(rb.Mass(), inertia);
    }
    b.core->updateInertiaTensor();
    // Needs the new shape and mass in place: the motion threshold is taken from the shape's box,
    // and Bullet's setGravity multiplies by the current mass. It also has to precede addRigidBody,
    // which reads the collision flags and the gravity flag.
    ConfigureCore(b);
    b.core->setWorldTransform(coreWorld);
    b.core->setInterpolationWorldTransform(coreWorld);
    world->addRigidBody(b.core.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    if (!kin) {
        b.core->setLinearVelocity(v);
        b.core->setAngularVelocity(w);
        b.core->activate(true);
    } else {
        b.core->setLinearVelocity(btVector3(0, 0, 0));
        b.core->setAngularVelocity(btVector3(0, 0, 0));
    }
    // The core's frame may have moved with the centre of mass, so constraints tied to it must be
    // built again.
    for (JointState* j : b.joints) j->dirty = true;
    if (!joints.empty()) jointsDirty = true;
}

void WorldImpl::ConfigureCore(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& core = *b.core;
    const float dt = Time::kFixedDeltaTime;
    if (b.kinematic) {
        core.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        core.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        core.setCollisionFlags(0);
        // Bullet's normal setter refuses to leave DISABLE_DEACTIVATION, so a body that was
        // kinematic needs the forced one to be able to sleep again.
        if (core.getActivationState() == DISABLE_DEACTIVATION) core.forceActivationState(ACTIVE_TAG);
    }
    // Bullet multiplies velocity by (1 - damping)^dt per step. This value makes that factor
    // exactly 1 / (1 + drag * dt). For drag 1 and a dt of 0.02, damping is about 0.63 and each
    // step keeps 0.98 of the velocity.
    auto damping = [&](float drag) {
        return std::clamp(1.0f - std::pow(1.0f + std::max(drag, 0.0f) * dt, -1.0f / dt), 0.0f, 1.0f);
    };
    core.setDamping(damping(rb.Drag()), damping(rb.AngularDrag()));
    RigidbodyConstraints k = rb.Constraints();
    // A factor of 0 cancels motion along or about that world axis, and 1 leaves it alone.
    auto free = [&](RigidbodyConstraints f) { return HasFlags(k, f) ? 0.0f : 1.0f; };
    core.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                   free(RigidbodyConstraints::FreezePositionY),
                                   free(RigidbodyConstraints::FreezePositionZ)));
    core.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                    free(RigidbodyConstraints::FreezeRotationY),
                                    free(RigidbodyConstraints::FreezeRotationZ)));
    if (rb.UseGravity()) {
        // The flag decides whether the Bullet world may overwrite the body's gravity, so flag and
        // value are changed together.
        core.setFlags(core.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        core.setGravity(ToBt(gravity));
    } else {
        core.setFlags(core.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        core.setGravity(btVector3(0, 0, 0));
    }
    // Bullet sweeps a sphere along the path once a step moves the body further than the threshold.
    // A smallest extent of 0.2 gives a threshold of 0.1 and a sphere of 0.08, which fits inside
    // the body. Zero turns the sweep off.
    if (rb.GetCollisionDetectionMode() != CollisionDetectionMode::Discrete && !b.kinematic) {
        btVector3 mn, mx;
        core.getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 size = mx - mn;
        float minExtent = std::max(1e-3f, std::min({size.x(), size.y(), size.z()}));
        core.setCcdMotionThreshold(minExtent * 0.5f);
        core.setCcdSweptSphereRadius(minExtent * 0.4f);
    } else {
        core.setCcdMotionThreshold(0);
        core.setCcdSweptSphereRadius(0);
    }
    core.setFriction(kDefaultFriction);
    core.setRestitution(0);
    core.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// Activates dynamic bodies whose boxes touch the given one. The padding of 5 cm also reaches
// bodies that rest with a small gap because of collision margins.
void WorldImpl::WakeAround(const btVector3& min, const btVector3& max) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
            return true;
        }
    } waker;
    btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase->aabbTest(min - pad, max + pad, waker);
}

// --- Synchronisation -------------------------------------------------------------------------------------------

void WorldImpl::Poll() {
    // Finds changes by comparing the scene with stored values: layer, scale, parents and local
    // poses. Apart from the pair refresh for a new layer, it just queues work, which takes effect
    // at the next Flush.
    for (auto& up : colliders) {
        ColliderState& s = *up;
        const SceneObject& o = s.collider->Owner();
        if (o.layer != s.layer) {
            s.layer = o.layer;
            RefilterCollider(s);
        }
        if (!s.wheel) {
            Vector3 scale = Abs(o.transform.LossyScale());
            if (!Same(scale, s.builtScale)) ShapeChanged(s);
        }
        // A collider on the body's own object keeps that body and its place on it whatever happens
        // to the parents above, so the hierarchy checks are skipped.
        const bool onBodyObject = s.body && &s.body->rb->Owner() == &o;
        if (!onBodyObject) {
            uint64_t key = ChainKey(o);
            if (key != s.chainKey) {
                s.chainKey = key;
                Attach(s, FindBody(o));
                // If the parents changed but the nearest body did not, Attach did nothing, yet the
                // pose on the body may differ. If the body did change, child is already -1 and
                // this does not apply.
                if (s.body && s.child >= 0) QueueBody(*s.body);
            }
            if (s.body && s.child >= 0) {
                uint64_t local = LocalChainKey(o, s.body->rb->Owner());
                if (local != s.localKey) {
                    s.localKey = local;
                    QueueBody(*s.body);
                }
            }
        }
    }
    for (auto& b : bodies) {
        int depth = Depth(b->rb->Owner());
        b->depth = depth;
    }
}

void WorldImpl::SyncTransforms() {
    // Bodies come before colliders, because a pending move also shifts the transforms of the
    // colliders below it.
    for (auto& up : bodies) {
        BodyState& b = *up;
        if (!b.inWorld) continue;
        Transform& t = b.rb->GetTransform();
        if (b.movePending) {
            b.movePending = false;
            t.SetPositionAndRotation(b.movePos, b.moveRot);
        }
        Vector3 p = t.Position();
        Quaternion q = t.Rotation();
        // Skips objects that nobody moved. WriteBack stores the pose it wrote, so simulated motion
        // does not look like a move made by the game and does not wake the body.
        if (Same(p, b.pos) && Same(q, b.rot)) continue;
        if (!IsFinite(p) || !IsFinite(q)) {
            WarnOnce(b.warned, 1u << 8, "Rigidbody on '" + b.rb->Owner().name + "': non-finite transform ignored");
            continue;
        }
        b.pos = p;
        b.rot = q;
        btTransform core = CoreTransform(b);
        b.core->setWorldTransform(core);
        // For a kinematic body the interpolation transform is left behind on purpose: Bullet takes
        // the velocity from the difference, so 0.1 m in a 0.02 s step becomes 5 m/s. A dynamic
        // body is teleported and must gain no velocity from it.
        if (!b.kinematic) {
            b.core->setInterpolationWorldTransform(core);
            b.core->activate(true);
        }
        world->updateSingleAabb(b.core.get());
    }
    for (auto& up : colliders) {
        ColliderState& s = *up;
        if (!s.object) continue;
        Transform& t = s.collider->GetTransform();
        Vector3 p = t.Position();
        Quaternion q = t.Rotation();
        if (Same(p, s.pos) && Same(q, s.rot)) continue;
        if (!IsFinite(p) || !IsFinite(q)) {
            WarnOnce(s.warned, 2u, "Collider on '" + s.collider->Owner().name + "': non-finite transform ignored");
            continue;
        }
        btVector3 oldMin, oldMax;
        // A moved static collider wakes the bodies around its old and its new place: those that
        // lost their support and those it now touches. The old box must be read before the
        // transform changes.
        const bool wake = s.role == ObjectRole::Static;
        if (wake) s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), oldMin, oldMax);
        s.pos = p;
        s.rot = q;
        btTransform w = s.ShapeWorld();
        s.object->setWorldTransform(w);
        // Kinematic and controller objects are left out so that Bullet can derive their velocity
        // from the move.
        if (s.role == ObjectRole::Static || s.role == ObjectRole::Trigger) s.object->setInterpolationWorldTransform(w);
        world->updateSingleAabb(s.object.get());
        if (wake) {
            btVector3 mn, mx;
            s.object->getCollisionShape()->getAabb(w, mn, mx);
            oldMin.setMin(mn);
            oldMax.setMax(mx);
            WakeAround(oldMin, oldMax);
        }
    }
}

// Copies the poses of awake dynamic bodies into the scene. Writing a parent also moves its
// children, so bodies are written from the top down and each child body then sets its own
// simulated pose last.
void WorldImpl::WriteBack() {
    auto write = [&](BodyState& b) {
        if (!b.inWorld || b.kinematic || !b.core->isActive()) return;
        const btTransform& t = b.core->getWorldTransform();
        Quaternion q = FromBt(t.getRotation());
        // Goes back from the centre of mass to the object's origin, the reverse of CoreTransform.
        Vector3 p = FromBt(t.getOrigin()) - q * b.com;
        if (!IsFinite(p) || !IsFinite(q)) {
            WarnOnce(b.warned, 1u << 9, "Rigidbody on '" + b.rb->Owner().name + "': the simulation diverged");
            return;
        }
        Transform& tr = b.rb->GetTransform();
        tr.SetPositionAndRotation(p, q);
        // Read back from the transform rather than taken from p and q, since passing through the
        // parents can round the values. SyncTransforms would otherwise see a difference and treat
        // it as a move.
        b.pos = tr.Position();
        b.rot = tr.Rotation();
        for (ColliderState* c : b.colliders) {
            // Colliders merged into the core move with it. Those with their own object, such as
            // triggers, have to be carried along here.
            if (!c->object) continue;
            c->pos = c->collider->GetTransform().Position();
            c->rot = c->collider->GetTransform().Rotation();
            btTransform w = c->ShapeWorld();
            c->object->setWorldTransform(w);
            c->object->setInterpolationWorldTransform(w);
            world->updateSingleAabb(c->object.get());
        }
    };
    deep.clear();
    for (auto& b : bodies) {
        if (b->depth == 0)
            write(*b);
        else
            deep.push_back(b.get());
    }
    if (deep.empty()) return;
    // Stable, so bodies of equal depth keep their order from the body list.
    std::stable_sort(deep.begin(), deep.end(), [](BodyState* a, BodyState* b) { return a->depth < b->depth; });
    for (BodyState* b : deep) write(*b);
}

// --- Body access -----------------------------------------------------------------------------------------------

void WorldImpl::Settle(BodyState& b) {
    bool pending = b.dirty;
    for (const ColliderState* c : b.colliders) pending = pending || c->dirty;
    if (pending) Flush();
}

void WorldImpl::ApplyVelocity(BodyState& b, const Vector3& v, const Vector3& w, bool setLinear, bool setAngular) {
    Settle(b);
    // A kinematic body takes its velocity from its movement, so a set velocity is ignored.
    if (b.kinematic) return;
    if (setLinear) b.core->setLinearVelocity(ToBt(v));
    if (setAngular) b.core->setAngularVelocity(ToBt(w));
    b.core->activate(true);
}

// Adds a force, impulse or torque in one of the four modes. Modes that ignore mass are first
// turned into ones that Bullet knows. Kinematic bodies are left alone, and a sleeping body is
// woken at the end.
void WorldImpl::Push(BodyState& b, const Vector3& value, const Vector3* worldPoint, bool torque, int mode) {
    Settle(b);
    if (b.kinematic) return;
    btRigidBody& core = *b.core;
    const ForceMode m = static_cast<ForceMode>(mode);
    const float mass = b.rb->Mass();
    btVector3 v = ToBt(value);
    if (!torque) {
        // Bullet divides by mass again, so the mass cancels out: an acceleration of 3 on a mass of
        // 2 becomes a force of 6 and yields 3.
        if (m == ForceMode::Acceleration || m == ForceMode::VelocityChange) v *= mass;
        const bool impulse = m == ForceMode::Impulse || m == ForceMode::VelocityChange;
        if (worldPoint) {
            // Bullet wants the arm from the centre of mass and not a world point. Any offset from
            // the line of force adds spin.
            btVector3 rel = ToBt(*worldPoint) - core.getCenterOfMassPosition();
            if (impulse)
                core.applyImpulse(v, rel);
            else
                core.applyForce(v, rel);
        } else if (impulse) {
            core.applyCentralImpulse(v);
        } else {
            core.applyCentralForce(v);
        }
    } else {
        if (m == ForceMode::Acceleration || m == ForceMode::VelocityChange) {
            // Turn an angular acceleration into a torque with the world inertia tensor.
            const btMatrix3x3& basis = core.getWorldTransform().getBasis();
            // The diagonal is given in the core's own axes, so the vector is rotated into them and
            // back. With an inverse inertia of 0.5, a wanted 3 becomes a torque of 6. An axis with
            // zero inverse inertia cannot turn and gets 0, which avoids a division by zero.
            btVector3 inv = core.getInvInertiaDiagLocal();
            btVector3 local = basis.transpose() * v;
            for (int i = 0; i < 3; ++i) local[i] = inv[i] > 0 ? local[i] / inv[i] : 0;
            v = basis * local;
        }
        if (m == ForceMode::Impulse || m == ForceMode::VelocityChange)
            core.applyTorqueImpulse(v);
        else
            core.applyTorque(v);
    }
    core.activate(true);
}

// Takes over the object's current pose as a jump. Both Bullet transforms are set so that no
// velocity is read from the distance, and the stored pose keeps SyncTransforms from handling the
// move a second time. A body outside the world picks up the pose in RebuildBody.
void WorldImpl::Teleport(BodyState& b) {
    Transform& t = b.rb->GetTransform();
    b.pos = t.Position();
    b.rot = t.Rotation();
    if (!b.inWorld) return;
    btTransform core = CoreTransform(b);
    b.core->setWorldTransform(core);
    b.core->setInterpolationWorldTransform(core);
    world->updateSingleAabb(b.core.get());
    b.core->activate(true);
}

void WorldImpl::WakeUp(BodyState& b) {
    Settle(b);
    if (!b.kinematic) b.core->activate(true);
}

}  // namespace engine::detail
