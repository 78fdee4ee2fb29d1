#pragma once
// A scene object: name, tag, layer, active flag, a transform and an ordered list of components.
// Objects belong to a Scene; children always belong to their root's scene.
// Threading: main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject : public Object {
public:
    /// Creates an object in the active scene (or under `parent`, in the parent's scene).
    static SceneObject* Create(std::string name = "GameObject", Transform* parent = nullptr);

    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    std::string name;             ///< read and written freely
    std::string tag = "Untagged"; ///< one tag, compared exactly
    int layer = 0;                ///< 0..31, see Layers
    Transform transform;          ///< this object's transform

    Scene* GetScene() const { return scene; }
    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Sets the own active flag; components below get Awake/OnEnable or OnDisable as the hierarchy state changes.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    /// True once Destroy was called (the object still exists until the end of the frame).
    bool IsBeingDestroyed() const { return destroying; }

    /// Adds a component. It gets Awake and OnEnable at once when the object is active in the hierarchy.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    /// First component of type T (or derived) on this object.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    /// Self first, then up the parents. Inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform; t; t = t->Parent()) {
            const SceneObject& o = t->Owner();
            if (!includeInactive && !o.activeInHierarchy) continue;
            if (auto* c = o.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    /// Self first, then depth first (each object before its children, children in order).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (auto* c = GetComponent<T>()) return c;
        for (Transform* child : transform.Children())
            if (auto* c = child->Owner().GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const Transform* t = &transform; t; t = t->Parent()) {
            const SceneObject& o = t->Owner();
            if (!includeInactive && !o.activeInHierarchy) continue;
            for (T* c : o.GetComponents<T>()) out.push_back(c);
        }
        return out;
    }

    /// Components in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    /// Index among the roots of its scene (for a root object).
    int RootIndex() const;

private:
    friend class Scene;
    friend class Transform;
    friend class Engine;
    friend struct EngineInternal;
    friend struct EngineSlots;
    friend SceneObject* InstantiateHierarchy(const SceneObject&, Transform*, bool, const Vector3*, const Quaternion*);
    friend void DontDestroyOnLoad(SceneObject*);
    explicit SceneObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        for (T* c : GetComponents<T>()) out.push_back(c);
        for (Transform* child : transform.Children()) child->Owner().CollectInChildren<T>(out, includeInactive);
    }

    void OnParentChanged();
    /// Re-evaluates active-in-hierarchy here and below, raising callbacks.
    void RefreshActive();
    void Activate();
    void Deactivate();
    void RemoveComponentNow(Component* c);

    Scene* scene = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool destroying = false;
    bool dead = false;  // callbacks done, awaiting deletion by its scene
};

// Component lookups forward to the owner.
template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent(bool i) const { return owner->GetComponentInParent<T>(i); }
template <class T> T* Component::GetComponentInChildren(bool i) const { return owner->GetComponentInChildren<T>(i); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner->GetComponents<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool i) const {
    return owner->GetComponentsInChildren<T>(i);
}
inline Transform& Component::GetTransform() const { return owner->transform; }
inline bool Component::CompareTag(std::string_view t) const { return owner->tag == t; }

}  // namespace engine
