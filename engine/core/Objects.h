#pragma once
// Creating, copying, destroying and finding scene objects.
//
// Copies: the copy gets the original's name plus the 7-character suffix "(Clone)" (children keep their names),
// tag, layer, active flags, local transform and every component with its current field values. Refs inside the
// copied hierarchy are rewritten to the copy's parts; refs to anything outside (other objects, shared assets,
// other templates) stay. Run-time-only members (RuntimeOnly<T>) start fresh. A copy of an inactive original stays
// inactive. Awake and OnEnable of an active copy run inside the call; Start waits for the next frame.
// Destruction is deferred to the end of the frame (Destroy) or immediate (DestroyImmediate); either is
// idempotent, takes the children along, and afterwards every Ref to the object or its components reads none.
// Threading: main thread only.

#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// The suffix a copy's name gets.
inline constexpr std::string_view kCloneSuffix = "(Clone)";

/// Copies `original` under `parent` (or as a root of the active scene).
SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
/// Copies `original` at a world position and rotation, optionally under `parent`.
SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
/// Copies the object of `component` and returns the matching component of the copy.
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);

/// Deletes the object and its children at the end of the frame.
void Destroy(SceneObject* object);
/// Deletes the object after `delay` seconds of game time.
void Destroy(SceneObject* object, float delay);
/// Removes the component at the end of the frame.
void Destroy(Component* component);
/// Deletes at once.
void DestroyImmediate(SceneObject* object);
void DestroyImmediate(Component* component);

/// Moves the object's root into the scene of objects kept across loads.
void DontDestroyOnLoad(SceneObject* object);

/// Every object of the active scene and of the kept-objects scene, in scene then creation order.
std::vector<SceneObject*> AllLoadedObjects(bool includeInactive);

/// The first component of type T in the loaded scenes.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (SceneObject* o : AllLoadedObjects(includeInactive))
        if (auto* c = o->GetComponent<T>()) return c;
    return nullptr;
}
/// Every component of type T in the loaded scenes.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (SceneObject* o : AllLoadedObjects(includeInactive))
        for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}
/// The first active object with the tag, or nullptr.
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
/// The first active object with the name, or nullptr.
SceneObject* FindObject(std::string_view name);

namespace detail {
/// Path of child indices from `root` to `object`, then the component index; used to find a copy's counterpart.
Component* Counterpart(const Component& original, const SceneObject& originalRoot, SceneObject& copyRoot);
}

template <class T>
T* Instantiate(const T& component, Transform* parent, bool worldPositionStays) {
    const SceneObject& root = component.Owner();
    SceneObject* copy = Instantiate(root, parent, worldPositionStays);
    return copy ? static_cast<T*>(detail::Counterpart(component, root, *copy)) : nullptr;
}
template <class T>
T* Instantiate(const T& component, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    const SceneObject& root = component.Owner();
    SceneObject* copy = Instantiate(root, position, rotation, parent);
    return copy ? static_cast<T*>(detail::Counterpart(component, root, *copy)) : nullptr;
}

}  // namespace engine
