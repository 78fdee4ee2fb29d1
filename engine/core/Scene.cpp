/*
 * Owns a scene's objects in one flat list, roots and children alike, and the systems beside them.
 * Objects enter through Adopt, leave with their ownership through Release, and are deleted by
 * Purge once marked dead or by the destructor.
 */
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene(std::string sceneName, int index, bool isRunning)
    : name(std::move(sceneName)), buildIndex(index), running(isRunning) {}

Scene::~Scene() {
    // Children before parents, newest first; no callbacks run here (the loader delivered them).
    while (!objects.empty()) objects.pop_back();
    // Cleared after the objects, so the systems still exist while object destructors run.
    systems.clear();
}

SceneObject* Scene::CreateObject(std::string objectName) {
    auto o = std::unique_ptr<SceneObject>(new SceneObject(std::move(objectName)));
    SceneObject* raw = o.get();
    Adopt(std::move(o));
    // Must follow Adopt, which sets the object's scene.
    raw->RefreshActive();
    return raw;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects)
        if (!o->transform.Parent() && !o->dead) out.push_back(o.get());
    return out;
}

void Scene::SetRunning(bool value) {
    if (running == value) return;
    // Changed before the refresh, since objects can't become active in a scene that isn't running.
    running = value;
    for (SceneObject* root : RootObjects()) {
        Ref<SceneObject> r(root);
        if (r) r->RefreshActive();
    }
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->scene = this;
    objects.push_back(std::move(object));
}

std::unique_ptr<SceneObject> Scene::Release(SceneObject* object) {
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].get() == object) {
            auto out = std::move(objects[i]);
            objects.erase(objects.begin() + static_cast<long>(i));
            out->scene = nullptr;
            return out;
        }
    }
    return nullptr;
}

void Scene::Purge() {
    // Delete dead objects children first, so no object outlives a parent it points at.
    std::vector<std::unique_ptr<SceneObject>> doomed;
    // The stable partition keeps the survivors in their order, which RootObjects reports.
    auto keep = std::stable_partition(objects.begin(), objects.end(), [](auto& o) { return !o->dead; });
    // Moved out first, so the scene's list holds no dead entries when the destructors run.
    for (auto it = keep; it != objects.end(); ++it) doomed.push_back(std::move(*it));
    objects.erase(keep, objects.end());
    while (!doomed.empty()) doomed.pop_back();
}

}  // namespace engine
