#pragma once
// Fixture and helpers for the physics tests: a fresh engine and default physics settings around each test, a
// recording spy for trigger and collision messages, and builders for small scenes.

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

namespace vs::test {

/// One message a spy received.
struct Heard {
    int step;                  ///< physics steps run before the message (1 for the first step)
    std::string what;          ///< "TriggerEnter", "CollisionStay", ...
    std::string other;         ///< the other collider's object
    engine::Vector3 relativeVelocity;
    engine::Vector3 impulse;
    engine::Vector3 normal;    ///< first contact's normal (collisions with contacts)
    int contacts = 0;
};

/// Records every trigger and collision message its object receives.
class MessageSpy : public engine::Behaviour<MessageSpy> {
public:
    std::vector<Heard> heard;

    void OnTriggerEnter(engine::Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(engine::Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", c); }

    /// The messages of one kind, in order.
    std::vector<Heard> Of(const std::string& what) const {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.what == what) out.push_back(h);
        return out;
    }
    /// "TriggerEnter@3 TriggerStay@4 ..." with repeated stays folded into "TriggerStay@4-9".
    std::string Summary() const;

    static int steps;  ///< physics steps run so far (the fixture counts them)

private:
    void Add(const std::string& what, engine::Collider& o) { heard.push_back({steps, what, o.Owner().name}); }
    void Add(const std::string& what, const engine::Collision& c) {
        Heard h{steps, what, c.gameObject->name, c.relativeVelocity, c.impulse};
        h.contacts = c.ContactCount();
        if (h.contacts > 0) h.normal = c.GetContact(0).normal;
        heard.push_back(h);
    }
};

/// Counts physics steps (its PhysicsStep runs once per step).
class StepCounter : public engine::SceneSystem {
public:
    using SceneSystem::SceneSystem;
    void PhysicsStep(float) override { ++MessageSpy::steps; }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Physics::ResetSettings();
        MessageSpy::steps = 0;
        engine::SceneManager::ActiveScene().GetOrAddSystem<StepCounter>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Physics::ResetSettings();
    }

    static engine::SceneObject* Make(const std::string& name, const engine::Vector3& position) {
        engine::SceneObject* o = engine::SceneObject::Create(name);
        o->transform.SetPosition(position);
        return o;
    }
    /// A box collider object; with a rigid body of `mass` when mass > 0.
    static engine::SceneObject* Box(const std::string& name, const engine::Vector3& position,
                                    const engine::Vector3& size, float mass = 0, bool trigger = false) {
        engine::SceneObject* o = Make(name, position);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        if (mass > 0) o->AddComponent<engine::Rigidbody>()->SetMass(mass);
        return o;
    }
    static engine::SceneObject* Sphere(const std::string& name, const engine::Vector3& position, float radius,
                                       float mass = 0) {
        engine::SceneObject* o = Make(name, position);
        o->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        if (mass > 0) o->AddComponent<engine::Rigidbody>()->SetMass(mass);
        return o;
    }
    /// A static ground slab whose top face is at y = 0.
    static engine::SceneObject* Ground(const std::string& name = "Ground") {
        return Box(name, {0, -0.5f, 0}, {40, 1, 40});
    }
    static engine::PhysicsWorld& World() { return *engine::PhysicsWorld::Active(); }
};

}  // namespace vs::test
