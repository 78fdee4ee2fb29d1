// The physics step of WorldImpl: simulation, contact comparison and message delivery.

#include <algorithm>
#include <tuple>

#include "engine/core/Guard.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsSettings.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::detail {

namespace {

/// Order of pairs: trigger pairs first, then by the colliders' creation serials.
template <class A, class B>
bool PairLess(const A& a, const B& b) {
    // False sorts before true, so negating trigger puts triggers in front: trigger pair (5, 9)
    // comes before collision pair (1, 2). Two records describe the same pair when neither is less
    // than the other, a test that merging and diffing both rely on.
    return std::make_tuple(!a.trigger, a.lo, a.hi) < std::make_tuple(!b.trigger, b.lo, b.hi);
}

// The kind has to be checked before the cast, because the same user pointer may lead to a body.
bool IsTriggerObject(const btCollisionObject* o) {
    auto* tag = static_cast<const ActorTag*>(o->getUserPointer());
    return tag && tag->kind == ActorKind::Collider &&
           reinterpret_cast<const ColliderState*>(tag)->role == ObjectRole::Trigger;
}

}  // namespace

void WorldImpl::Step(float dt) {
    Poll();
    Flush();
    const PhysicsSettings& set = Settings();
    if (!Same(set.gravity, gravity)) {
        gravity = set.gravity;
        world->setGravity(ToBt(gravity));
        for (auto& b : bodies)
            if (b->inWorld && !b->kinematic) b->core->activate(true);
    }
    // Refiltering touches the whole world, so it runs only when the layer matrix version has moved
    // on.
    if (set.matrixVersion != matrixVersion) {
        matrixVersion = set.matrixVersion;
        RefilterAll();
    }
    SyncTransforms();
    PreStep(dt);
    // With zero substeps Bullet advances by exactly dt in one go, without splitting it or carrying
    // a remainder over to the next call.
    world->stepSimulation(dt, 0, dt);
    WriteBack();
    CheckBrokenJoints(dt);
    CollectContacts();
    // Delivery comes last because handlers may destroy objects, and by now the transforms are
    // written back and the contacts gathered.
    DiffAndDispatch();
}

void WorldImpl::PreStep(float dt) {
    // The velocity is stored before vehicles, springs and the solver can change it. Kinematic
    // bodies store zero.
    for (auto& b : bodies)
        if (b->inWorld) b->preVelocity = b->kinematic ? Vector3::zero : b->LinearVelocity();
    Vehicles(dt);
    Springs(dt);
}

void WorldImpl::CheckBrokenJoints(float /*dt*/) {
    for (size_t i = 0; i < joints.size(); ++i) {
        JointState& j = *joints[i];
        // Bullet disables a constraint whose impulse exceeds its breaking threshold, so a disabled
        // one is taken as broken. Joints without a constraint are passed over.
        if (!j.constraint || j.constraint->isEnabled()) continue;
        Joint* joint = j.joint;
        ReleaseConstraint(j);
        j.dirty = false;
        Destroy(joint);
    }
}

// Turns Bullet's manifolds into sorted touches, one per collider pair, each owning a run of points
// in contactsA given by first and count. It gathers, sorts and then merges. Normals and impulses
// are stored as seen by collider A, the one with the lower serial.
void WorldImpl::CollectContacts() {
    touches.clear();
    contactsA.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->getUserPointer() || !o1->getUserPointer()) continue;
        const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        Touch* current = nullptr;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Negative means penetration, positive a gap. For a solid contact, a gap of 0.01 is
            // dropped when its impulse is 0 and kept when the solver applied 0.2.
            const float distance = pt.getDistance();
            // A trigger needs real overlap; a contact counts once it touches or the solver pushed on it.
            if (trigger ? distance > 0 : (distance > 0 && pt.getAppliedImpulse() <= 0)) continue;
            // Colliders are looked up per point and not per manifold, because one body can carry
            // several of them.
            ColliderState* c0 = ColliderOf(o0, pt.m_index0);
            ColliderState* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            // Bullet may list the two bodies in either order. Sorting by serial gives a pair the
            // same key in each step, without which DiffAndDispatch would see false exits and
            // enters.
            const bool first = c0->serial < c1->serial;
            ColliderState* a = first ? c0 : c1;
            ColliderState* b = first ? c1 : c0;
            // Points of one manifold normally belong to one collider pair; a new pair starts a new record.
            if (!current || current->a != a || current->b != b) {
                touches.push_back({a->serial, b->serial, trigger, a, b, static_cast<uint32_t>(contactsA.size()), 0,
                                   static_cast<uint32_t>(touches.size()), Vector3::zero});
                // Adding to touches may move its storage, so the pointer is taken anew after each
                // push.
                current = &touches.back();
            }
            // Trigger pairs keep a count of 0, as their handlers receive only the other collider.
            if (trigger) continue;
            // m_normalWorldOnB points from body 1 toward body 0.
            ContactPoint cp;
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // The stored normal points from B toward A, so it is flipped when A is Bullet's body
            // 1. That makes normal times impulse the push on A, which is summed below.
            cp.normal = FromBt(first ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            cp.separation = distance;
            cp.impulse = pt.getAppliedImpulse();
            if (current->first + current->count != contactsA.size()) {
                // Not contiguous (a pair split within one manifold): start a fresh record.
                touches.push_back({a->serial, b->serial, trigger, a, b, static_cast<uint32_t>(contactsA.size()), 0,
                                   static_cast<uint32_t>(touches.size()), Vector3::zero});
                current = &touches.back();
            }
            contactsA.push_back(cp);
            ++current->count;
            current->impulseOnA += cp.normal * cp.impulse;
        }
    }
    // std::sort does not keep equal elements in order, so the order field settles ties and the
    // merged points follow the order of collection.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        return PairLess(x, y) || (!PairLess(y, x) && x.order < y.order);
    });
    // The same pair from several manifolds becomes one record with its points side by side.
    size_t w = 0;
    for (size_t r = 0; r < touches.size(); ++r) {
        if (w > 0 && !PairLess(touches[w - 1], touches[r])) {
            Touch& into = touches[w - 1];
            const Touch& from = touches[r];
            // The joined run is built in a separate buffer, since inserting a vector's own range
            // into itself is not allowed. If contactsA has 12 points and the runs hold 2 and 3,
            // the new run starts at 12 with count 5, and the old entries stay behind unreferenced.
            merged.assign(contactsA.begin() + into.first, contactsA.begin() + into.first + into.count);
            merged.insert(merged.end(), contactsA.begin() + from.first, contactsA.begin() + from.first + from.count);
            into.first = static_cast<uint32_t>(contactsA.size());
            into.count = static_cast<uint32_t>(merged.size());
            into.impulseOnA += from.impulseOnA;
            contactsA.insert(contactsA.end(), merged.begin(), merged.end());
            continue;
        }
        // Compacts in place: w never passes r, so no unread record is overwritten.
        touches[w++] = touches[r];
    }
    touches.resize(w);
}

void WorldImpl::DiffAndDispatch() {
    messages.clear();
    nextPairs.clear();
    auto bodyObject = [](const ColliderState* c) -> Ref<SceneObject> {
        if (!c->body) return nullptr;
        SceneObject& bo = c->body->rb->Owner();
        // An empty reference when the body sits on the collider's own object, so that object is
        // not notified twice.
        return &bo == &c->collider->Owner() ? Ref<SceneObject>() : Ref<SceneObject>(&bo);
    };
    size_t i = 0, k = 0;
    // Walks this step's touches and the last step's pairs in step, both sorted by PairLess.
    // Touches (1,2), (3,4) against pairs (1,2), (2,5) give Stay for (1,2), Exit for (2,5) and
    // Enter for (3,4).
    while (i < touches.size() || k < pairs.size()) {
        const bool takeCur = k >= pairs.size() || (i < touches.size() && !PairLess(pairs[k], touches[i]));
        const bool both = takeCur && k < pairs.size() && !PairLess(touches[i], pairs[k]);
        if (takeCur) {
            const Touch& t = touches[i];
            Pair p{t.lo, t.hi, t.trigger, t.a->collider, t.b->collider, bodyObject(t.a), bodyObject(t.b)};
            Message m{both ? Phase::Stay : Phase::Enter, t.trigger, p.a, p.b, p.aBody, p.bBody, t.first, t.count,
                      t.b->Velocity() - t.a->Velocity(), t.impulseOnA};
            messages.push_back(m);
            nextPairs.push_back(p);
            ++i;
            if (both) ++k;
        } else {
            // An ended pair has no touch any more, so its message is built from the references
            // saved in the last step and carries no points.
            const Pair& p = pairs[k];
            messages.push_back({Phase::Exit, p.trigger, p.a, p.b, p.aBody, p.bBody, 0, 0, Vector3::zero, Vector3::zero});
            ++k;
        }
    }
    // The new pairs are in place before the first handler runs, and the old list's storage is
    // reused in the next step.
    std::swap(pairs, nextPairs);
    dispatching = true;
    // Messages refer to contactsA by index, so neither it nor messages may change until this loop
    // is done.
    for (const Message& m : messages) {
        Deliver(m, true);
        Deliver(m, false);
    }
    dispatching = false;
}

// Delivers one message to one side, first to the collider's own object and then to its body's
// object when that is a different one.
void WorldImpl::Deliver(const Message& m, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? m.a : m.b;
    const Ref<Collider>& otherRef = sideA ? m.b : m.a;
    Collider* self = selfRef.Get();
    Collider* other = otherRef.Get();
    if (!self || !other) return;  // a destroyed collider: no message to either side
    Collision col;
    if (!m.trigger) {
        // Each side gets its own copy, because the normals and the self and other pointers differ
        // between them. Exit messages have a count of 0 and yield an empty list.
        scratchContacts.assign(contactsA.begin() + m.first, contactsA.begin() + m.first + m.count);
        for (ContactPoint& p : scratchContacts) {
            if (!sideA) p.normal = -p.normal;
            p.thisCollider = self;
            p.otherCollider = other;
        }
        col.collider = other;
        col.thisCollider = self;
        col.rigidbody = other->AttachedRigidbody();
        col.gameObject = &other->Owner();
        col.transform = &other->GetTransform();
        // Stored values are A's view, so side B sees relative velocity and impulse negated.
        col.relativeVelocity = sideA ? m.relativeOnA : -m.relativeOnA;
        col.impulse = sideA ? m.impulseOnA : -m.impulseOnA;
        // The span points into a buffer that the next delivery refills, so a handler that wants
        // the contacts later has to copy them.
        col.contacts = std::span<const ContactPoint>(scratchContacts.data(), scratchContacts.size());
    }
    Ref<SceneObject> targets[2] = {Ref<SceneObject>(&self->Owner()), sideA ? m.aBody : m.bBody};
    for (const Ref<SceneObject>& targetRef : targets) {
        SceneObject* target = targetRef.Get();
        if (!target) continue;
        scratchTargets.clear();
        // Handlers may add or remove components, so the loop runs over a snapshot of references
        // and not over the live list. Components added during delivery are not called for this
        // message.
        for (auto& comp : target->Components()) scratchTargets.emplace_back(comp.get());
        for (const Ref<Component>& ref : scratchTargets) {
            // Anything may have been destroyed by the call before: look everything up again.
            if (selfRef.Get() != self || otherRef.Get() != other) return;
            Component* c = ref.Get();
            // Checked right before the call, so a component that an earlier handler disabled is
            // already left out.
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (m.trigger) {
                switch (m.phase) {
                    case Phase::Enter: engine::detail::Guarded("OnTriggerEnter", [&] { c->OnTriggerEnter(*other); }); break;
                    case Phase::Stay: engine::detail::Guarded("OnTriggerStay", [&] { c->OnTriggerStay(*other); }); break;
                    case Phase::Exit: engine::detail::Guarded("OnTriggerExit", [&] { c->OnTriggerExit(*other); }); break;
                }
                continue;
            }
            // Read again for each component, as a previous handler may have removed or replaced
            // the rigidbody.
            col.rigidbody = other->AttachedRigidbody();
            switch (m.phase) {
                case Phase::Enter: engine::detail::Guarded("OnCollisionEnter", [&] { c->OnCollisionEnter(col); }); break;
                case Phase::Stay: engine::detail::Guarded("OnCollisionStay", [&] { c->OnCollisionStay(col); }); break;
                case Phase::Exit: engine::detail::Guarded("OnCollisionExit", [&] { c->OnCollisionExit(col); }); break;
            }
        }
    }
}

}  // namespace engine::detail
