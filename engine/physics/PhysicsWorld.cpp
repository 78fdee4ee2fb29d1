/*
 * Ties a physics world to a scene and carries registered components over when that world is
 * destroyed. The destructor puts them in a shared orphan list, and the next lookup or step of the
 * active scene's world enables them again there. A scene-loaded callback makes sure such a world
 * exists when orphans are waiting.
 */
#include "engine/physics/PhysicsWorld.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {

/// Components left registered when their world went away (objects kept across a scene load).
std::vector<Ref<Component>>& Orphans() {
    // Never deleted, so a world destroyed during program exit can still use it.
    static auto* orphans = new std::vector<Ref<Component>>();
    return *orphans;
}

// OnEnable looks up its world through For, which comes back here; the flag stops that recursion.
void AdoptOrphans() {
    static bool adopting = false;
    if (adopting || Orphans().empty()) return;
    adopting = true;
    // Taken out first, so the loops never walk a list that changes under them.
    auto list = std::move(Orphans());
    Orphans().clear();
    // Bodies first, so that colliders and joints find them.
    for (int pass = 0; pass < 3; ++pass)
        for (auto& ref : list) {
            Component* c = ref.Get();
            // Destroyed components are dropped, and so are disabled ones.
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (pass == 0 && dynamic_cast<Rigidbody*>(c)) c->OnEnable();
            if (pass == 1 && dynamic_cast<Collider*>(c)) c->OnEnable();
            if (pass == 2 && dynamic_cast<Joint*>(c)) c->OnEnable();
        }
    adopting = false;
}

void WatchSceneLoads() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    SceneManager::SceneLoaded().Add([](Scene&) {
        if (!Orphans().empty()) PhysicsWorld::Active(true);
    });
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene), impl(std::make_unique<detail::WorldImpl>(*this, scene)) {
    WatchSceneLoads();
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered belongs to objects that outlive this scene.
    auto& orphans = Orphans();
    // Drops dead references so the list does not grow from scene to scene.
    std::erase_if(orphans, [](const Ref<Component>& r) { return r.IsNone(); });
    // Must come before the reset, which destroys the registrations being collected.
    impl->CollectRegistered(orphans);
    impl.reset();
}

PhysicsWorld* PhysicsWorld::For(const SceneObject& object, bool create) {
    Scene* scene = object.GetScene();
    if (!scene) return nullptr;
    // Kept objects, and those in a scene that is not running, are simulated in the active scene's
    // world.
    if (scene == &SceneManager::KeptScene() || !scene->IsRunning()) scene = &SceneManager::ActiveScene();
    PhysicsWorld* w = create ? &scene->GetOrAddSystem<PhysicsWorld>() : scene->GetSystem<PhysicsWorld>();
    if (w && scene == &SceneManager::ActiveScene()) AdoptOrphans();
    return w;
}

PhysicsWorld* PhysicsWorld::Active(bool create) {
    Scene& scene = SceneManager::ActiveScene();
    PhysicsWorld* w = create ? &scene.GetOrAddSystem<PhysicsWorld>() : scene.GetSystem<PhysicsWorld>();
    if (w) AdoptOrphans();
    return w;
}

void PhysicsWorld::PhysicsStep(float dt) {
    if (&GetScene() == &SceneManager::ActiveScene()) AdoptOrphans();
    impl->Step(dt);
}

int PhysicsWorld::BodyCount() const { return impl->BodyCount(); }
int PhysicsWorld::ColliderCount() const { return impl->ColliderCount(); }

}  // namespace engine
