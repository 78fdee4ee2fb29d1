#pragma once
// A per-scene service that the frame loop drives (the physics world is one). Created on demand with
// Scene::GetOrAddSystem<T>() and deleted with its scene.
// Threading: main thread only.

namespace engine {

class Scene;

class SceneSystem {
public:
    explicit SceneSystem(Scene& owner) : scene(&owner) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    Scene& GetScene() const { return *scene; }

    /// One physics step of `dt` seconds: simulate, then deliver messages. Runs after the step callbacks.
    virtual void PhysicsStep(float /*dt*/) {}
    /// Once per frame after the frame callbacks, before rendering (late synchronisation).
    virtual void AfterFrame() {}
    /// The scene is about to be unloaded; its objects still exist.
    virtual void BeforeUnload() {}

private:
    Scene* scene;
};

}  // namespace engine
