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
    return std::make_tuple(!a.trigger, a.lo, a.hi) < std::make_tuple(!b.trigger, b.lo, b.hi);
}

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
    if (set.matrixVersion != matrixVersion) {
        matrixVersion = set.matrixVersion;
        RefilterAll();
    }
    SyncTransforms();
    PreStep(dt);
    world->stepSimulation(dt, 0, dt);
    WriteBack();
    CheckBrokenJoints(dt);
    CollectContacts();
    DiffAndDispatch();
}

void WorldImpl::PreStep(float dt) {
    for (auto& b : bodies)
        if (b->inWorld) b->preVelocity = b->kinematic ? Vector3::zero : b->LinearVelocity();
    Vehicles(dt);
    Springs(dt);
}

void WorldImpl::CheckBrokenJoints(float /*dt*/) {
    for (size_t i = 0; i < joints.size(); ++i) {
        JointState& j = *joints[i];
        if (!j.constraint || j.constraint->isEnabled()) continue;
        Joint* joint = j.joint;
        ReleaseConstraint(j);
        j.dirty = false;
        Destroy(joint);
    }
}

void WorldImpl::CollectContacts() {
    points.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        if (!o0->getUserPointer() || !o1->getUserPointer()) continue;
        const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            const float distance = pt.getDistance();
            // A trigger needs real overlap; a contact counts once it touches or the solver pushed on it.
            if (trigger ? distance > 0 : (distance > 0 && pt.getAppliedImpulse() <= 0)) continue;
            ColliderState* c0 = ColliderOf(o0, pt.m_index0);
            ColliderState* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool first = c0->serial < c1->serial;
            PointRecord r;
            r.trigger = trigger;
            r.a = first ? c0 : c1;
            r.b = first ? c1 : c0;
            r.lo = r.a->serial;
            r.hi = r.b->serial;
            // m_normalWorldOnB points from body 1 toward body 0.
            btVector3 normal = first ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
            r.point.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            r.point.normal = FromBt(normal);
            r.point.separation = distance;
            r.point.impulse = pt.getAppliedImpulse();
            points.push_back(r);
        }
    }
    std::stable_sort(points.begin(), points.end(), [](const PointRecord& a, const PointRecord& b) { return PairLess(a, b); });
    touches.clear();
    contactsA.clear();
    for (size_t i = 0; i < points.size();) {
        size_t j = i;
        Touch t{points[i].lo, points[i].hi, points[i].trigger, points[i].a, points[i].b,
                static_cast<uint32_t>(contactsA.size()), 0, Vector3::zero};
        while (j < points.size() && points[j].lo == t.lo && points[j].hi == t.hi && points[j].trigger == t.trigger) {
            if (!t.trigger) {
                contactsA.push_back(points[j].point);
                t.impulseOnA += points[j].point.normal * points[j].point.impulse;
            }
            ++j;
        }
        t.count = static_cast<uint32_t>(contactsA.size()) - t.first;
        touches.push_back(t);
        i = j;
    }
}

void WorldImpl::DiffAndDispatch() {
    messages.clear();
    nextPairs.clear();
    auto bodyObject = [](const ColliderState* c) -> Ref<SceneObject> {
        if (!c->body) return nullptr;
        SceneObject& bo = c->body->rb->Owner();
        return &bo == &c->collider->Owner() ? Ref<SceneObject>() : Ref<SceneObject>(&bo);
    };
    size_t i = 0, k = 0;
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
            const Pair& p = pairs[k];
            messages.push_back({Phase::Exit, p.trigger, p.a, p.b, p.aBody, p.bBody, 0, 0, Vector3::zero, Vector3::zero});
            ++k;
        }
    }
    std::swap(pairs, nextPairs);
    dispatching = true;
    for (const Message& m : messages) {
        Deliver(m, true);
        Deliver(m, false);
    }
    dispatching = false;
}

void WorldImpl::Deliver(const Message& m, bool sideA) {
    const Ref<Collider>& selfRef = sideA ? m.a : m.b;
    const Ref<Collider>& otherRef = sideA ? m.b : m.a;
    Collider* self = selfRef.Get();
    if (!self || !otherRef) return;  // a destroyed collider: no message to either side
    Ref<SceneObject> targets[2] = {Ref<SceneObject>(&self->Owner()), sideA ? m.aBody : m.bBody};
    for (const Ref<SceneObject>& targetRef : targets) {
        SceneObject* target = targetRef.Get();
        if (!target) continue;
        scratchTargets.clear();
        for (auto& comp : target->Components()) scratchTargets.emplace_back(comp.get());
        for (const Ref<Component>& ref : scratchTargets) {
            Component* c = ref.Get();
            self = selfRef.Get();
            Collider* other = otherRef.Get();
            if (!self || !other) return;
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (m.trigger) {
                switch (m.phase) {
                    case Phase::Enter: engine::detail::Guarded("OnTriggerEnter", [&] { c->OnTriggerEnter(*other); }); break;
                    case Phase::Stay: engine::detail::Guarded("OnTriggerStay", [&] { c->OnTriggerStay(*other); }); break;
                    case Phase::Exit: engine::detail::Guarded("OnTriggerExit", [&] { c->OnTriggerExit(*other); }); break;
                }
                continue;
            }
            scratchContacts.assign(contactsA.begin() + m.first, contactsA.begin() + m.first + m.count);
            for (ContactPoint& p : scratchContacts) {
                if (!sideA) p.normal = -p.normal;
                p.thisCollider = self;
                p.otherCollider = other;
            }
            Collision col;
            col.collider = other;
            col.thisCollider = self;
            col.rigidbody = other->AttachedRigidbody();
            col.gameObject = &other->Owner();
            col.transform = &other->GetTransform();
            col.relativeVelocity = sideA ? m.relativeOnA : -m.relativeOnA;
            col.impulse = sideA ? m.impulseOnA : -m.impulseOnA;
            col.contacts = std::span<const ContactPoint>(scratchContacts.data(), scratchContacts.size());
            switch (m.phase) {
                case Phase::Enter: engine::detail::Guarded("OnCollisionEnter", [&] { c->OnCollisionEnter(col); }); break;
                case Phase::Stay: engine::detail::Guarded("OnCollisionStay", [&] { c->OnCollisionStay(col); }); break;
                case Phase::Exit: engine::detail::Guarded("OnCollisionExit", [&] { c->OnCollisionExit(col); }); break;
            }
        }
    }
}

}  // namespace engine::detail
