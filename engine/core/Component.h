#pragma once
// The base of everything the game attaches to a scene object.
//
// Callbacks, in the order the frame loop gives them (see engine/README.md):
//   Awake      when the component is added to, or copied with, an object that is active in the hierarchy;
//              otherwise at the object's first activation. Never again.
//   OnEnable   after Awake, and each time the component or its object becomes active again.
//   Start      once, at the start of the first frame after it became active and enabled (never inside the
//              call that created it: code that adds or copies a component can set fields first).
//   FixedUpdate each physics step; Update each frame; LateUpdate after every Update of the frame.
//   OnDisable  when the component or its object stops being active, and before OnDestroy.
//   OnDestroy  when the component or its object is deleted (only if Awake ran).
//   Trigger and collision messages: see engine/physics.
// Disabled components and inactive objects get no callbacks and no messages.
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
struct Vector3;
struct Quaternion;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    /// The object this component is attached to.
    SceneObject& Owner() const { return *owner; }
    /// The owner's transform.
    Transform& GetTransform() const;

    /// The component's own flag. Setting it raises OnEnable or OnDisable when the object is active.
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Enabled and the owner is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Lookups relative to the owner (see SceneObject).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    // Routines owned by this component.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    /// Calls `fn` after `delay` seconds of game time, under `name`. Several calls of one name may be pending.
    /// Pending calls survive deactivation and disabling, and end with the component.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay`, then every `interval` seconds, until cancelled.
    void InvokeRepeating(std::string name, float delay, float interval, std::function<void()> fn);
    /// Cancels every pending call of `name` (or all of them).
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    /// True when a call of `name` (or any call) is pending.
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    /// A copy of this component with its current field values, attached to nothing. Refs inside it record
    /// themselves in the active CopyContext.
    virtual std::unique_ptr<Component> Clone() const = 0;

    // Callbacks. Only the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Lifecycle state, for the engine.
    bool HasAwoken() const { return awoken; }
    bool HasStarted() const { return started; }
    bool IsBeingDestroyed() const { return destroying; }

private:
    friend class SceneObject;
    friend class Engine;
    friend struct EngineInternal;
    friend struct EngineSlots;
    friend SceneObject* InstantiateHierarchy(const SceneObject&, Transform*, bool, const Vector3*, const Quaternion*);
    SceneObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;        // enable callback delivered, in the engine's update list
    bool startQueued = false;
    bool destroying = false;
    int liveSlot = -1;        // index in the engine's update list
};

/// Base for concrete components: gives them Clone() through their copy constructor.
///   class Spinner : public Behaviour<Spinner> { ... };
///   class FastSpinner : public Behaviour<FastSpinner, Spinner> { ... };
template <class Derived, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
