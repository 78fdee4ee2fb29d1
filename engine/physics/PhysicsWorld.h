#pragma once
// The physics world of a scene: a SceneSystem over a Bullet dynamics world. Components find it themselves
// (PhysicsWorld::For); the frame loop calls PhysicsStep after the FixedUpdate callbacks of each step.
//
// Objects kept across scene loads take part in the active scene's world: there is one world for everything that
// runs. When the active scene unloads, the kept objects' bodies and colliders move to the next active scene's
// world as soon as it exists (at the latest when it has loaded).
// Threading: main thread only.

#include <memory>

#include "engine/core/SceneSystem.h"

namespace engine {

class SceneObject;
namespace detail {
class WorldImpl;
}

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// The world that simulates `object` (created on demand unless `create` is false; nullptr then).
    static PhysicsWorld* For(const SceneObject& object, bool create = true);
    /// The active scene's world.
    static PhysicsWorld* Active(bool create = true);

    /// Simulates one step of `dt` seconds, then delivers trigger and collision messages.
    void PhysicsStep(float dt) override;

    /// Registered rigid bodies and colliders (tests and diagnostics).
    int BodyCount() const;
    int ColliderCount() const;

    detail::WorldImpl& Impl() { return *impl; }

private:
    std::unique_ptr<detail::WorldImpl> impl;
};

}  // namespace engine
