#pragma once
// A scene: the objects built by one entry of the build list, plus the systems that serve them.
// Three kinds exist at run time: the active scene, the scene of objects kept across loads, and the template
// scene, whose objects never become active (content keeps templates there; copies go to the active scene).
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class Scene {
public:
    Scene(std::string name, int buildIndex, bool running);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    /// Index in the build list; -1 for the kept-objects and template scenes.
    int BuildIndex() const { return buildIndex; }
    /// Objects of a scene that is not running never become active (templates, a scene still being built).
    bool IsRunning() const { return running; }

    /// Creates a root object in this scene.
    SceneObject* CreateObject(std::string objectName = "GameObject");

    /// Root objects in creation order.
    std::vector<SceneObject*> RootObjects() const;
    /// Every object, roots and children, in creation order (objects being deleted included).
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects; }
    int ObjectCount() const { return static_cast<int>(objects.size()); }

    template <class T>
    T* GetSystem() const {
        for (auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T>
    T& GetOrAddSystem() {
        if (T* t = GetSystem<T>()) return *t;
        systems.push_back(std::make_unique<T>(*this));
        return static_cast<T&>(*systems.back());
    }
    const std::vector<std::unique_ptr<SceneSystem>>& Systems() const { return systems; }

    /// Starts a scene that was built while not running: every root becomes active in creation order.
    void SetRunning(bool value);

private:
    friend class SceneObject;
    friend class Engine;
    friend struct EngineInternal;
    friend void DontDestroyOnLoad(SceneObject*);
    friend SceneObject* InstantiateHierarchy(const SceneObject&, Transform*, bool, const Vector3*, const Quaternion*);
    void Adopt(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> Release(SceneObject* object);
    void Purge();

    std::string name;
    int buildIndex;
    bool running;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<std::unique_ptr<SceneSystem>> systems;
};

}  // namespace engine
