/*
 * Creates scene objects, owns their components and keeps their active state in step with the
 * hierarchy. SetActive and OnParentChanged both end in RefreshActive, which compares the wanted
 * state with the stored one, runs Activate or Deactivate here and then descends into the children.
 * User callbacks may change the object or its tree at any point, so the loops recheck the flags
 * after each call.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

SceneObject::SceneObject(std::string objectName) : name(std::move(objectName)), transform(*this) {}

SceneObject::~SceneObject() {
    // Components go first, last added first, while the transform still exists.
    while (!components.empty()) components.pop_back();
}

SceneObject* SceneObject::Create(std::string objectName, Transform* parent) {
    Scene& scene = parent ? *parent->Owner().scene : SceneManager::ActiveScene();
    SceneObject* o = scene.CreateObject(std::move(objectName));
    if (parent) o->transform.SetParent(parent, false);
    return o;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActive();
}

int SceneObject::RootIndex() const {
    if (!scene) return 0;
    int i = 0;
    for (auto& o : scene->Objects()) {
        if (o.get() == this) return i;
        if (!o->transform.Parent() && !o->dead) ++i;
    }
    return i;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = this;
    components.push_back(std::move(component));
    // On an inactive object the component is just stored; Activate gives it Awake and OnEnable
    // later.
    if (activeInHierarchy && !destroying) {
        c->awoken = true;
        detail::Guarded("Awake", [&] { c->Awake(); });
        if (c->enabled && !c->live && activeInHierarchy && !c->destroying) {
            Engine::OnComponentEnabled(*c);
            detail::Guarded("OnEnable", [&] { c->OnEnable(); });
        }
    }
    return c;
}

void SceneObject::OnParentChanged() {
    Transform* p = transform.Parent();
    if (p && p->Owner().scene != scene && scene && p->Owner().scene) {
        // A hierarchy always lives in its root's scene: move this subtree over.
        std::vector<SceneObject*> subtree;
        // The whole subtree is gathered first, so moving objects between scenes cannot disturb the
        // walk.
        std::vector<SceneObject*> stack{this};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            subtree.push_back(o);
            for (Transform* c : o->transform.Children()) stack.push_back(&c->Owner());
        }
        Scene* target = p->Owner().scene;
        for (SceneObject* o : subtree) target->Adopt(o->scene->Release(o));
    }
    RefreshActive();
}

void SceneObject::RefreshActive() {
    Transform* p = transform.Parent();
    // While the scene is not running this stays false, which holds back Awake and OnEnable until
    // it runs.
    bool should = activeSelf && scene && scene->IsRunning() && !dead &&
                  (p ? p->Owner().activeInHierarchy : true);
    // Children depend on this flag, so if it is unchanged the walk can stop here.
    if (should == activeInHierarchy) return;
    activeInHierarchy = should;
    if (should)
        Activate();
    else
        Deactivate();
    // Callbacks may move or delete children, so the walk uses a copy of references and skips those
    // that are gone or have a new parent.
    std::vector<Ref<SceneObject>> kids;
    kids.reserve(transform.Children().size());
    for (Transform* c : transform.Children()) kids.emplace_back(&c->Owner());
    for (auto& k : kids)
        if (SceneObject* o = k.Get(); o && o->transform.Parent() == &transform) o->RefreshActive();
}

void SceneObject::Activate() {
    // Walks by index because a callback may add components and reallocate the vector, which would
    // break iterators.
    for (size_t i = 0; i < components.size(); ++i) {
        if (!activeInHierarchy) return;  // a callback deactivated us
        Component* c = components[i].get();
        if (c->destroying) continue;
        // Awake runs once per component, even a disabled one; OnEnable can follow on every
        // activation.
        if (!c->awoken) {
            c->awoken = true;
            detail::Guarded("Awake", [&] { c->Awake(); });
        }
        // Tested again because Awake itself may have disabled or destroyed the component or
        // deactivated the object.
        if (c->enabled && !c->live && activeInHierarchy && !c->destroying) {
            Engine::OnComponentEnabled(*c);
            detail::Guarded("OnEnable", [&] { c->OnEnable(); });
        }
    }
}

void SceneObject::Deactivate() {
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->live) {
            Engine::OnComponentDisabled(*c);
            detail::Guarded("OnDisable", [&] { c->OnDisable(); });
        }
    }
}

void SceneObject::RemoveComponentNow(Component* c) {
    for (size_t i = 0; i < components.size(); ++i) {
        if (components[i].get() == c) {
            // Taken out before the erase, so the component's destructor runs when the list no
            // longer holds it.
            auto keep = std::move(components[i]);
            components.erase(components.begin() + static_cast<long>(i));
            return;  // `keep` deletes the component here
        }
    }
}

}  // namespace engine
