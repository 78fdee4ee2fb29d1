#pragma once
// The dependency-injection container of one scene: single service instances bound by type, and the injection
// of `Injectable` components, either over objects a scene function built or into copies of templates.
// Threading: main thread only.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Scene;
class SceneObject;

/// Per-scene service registry (`Container::Of(scene)`), deleted with its scene.
class Container : public SceneSystem {
public:
    explicit Container(Scene& owner) : SceneSystem(owner) {}

    /// The container of `scene`, created on first use.
    static Container& Of(Scene& scene);

    /// Binds `instance` as the single instance of T (replacing an earlier binding of T).
    template <class T>
    void Bind(std::shared_ptr<T> instance) {
        for (auto& b : bindings)
            if (b.type == typeid(T)) {
                b.instance = std::move(instance);
                return;
            }
        bindings.push_back({typeid(T), std::move(instance)});
    }
    /// The instance bound as T, or none.
    template <class T>
    std::shared_ptr<T> Resolve() const {
        for (const auto& b : bindings)
            if (b.type == typeid(T)) return std::static_pointer_cast<T>(b.instance);
        return nullptr;
    }

    /// Injects every `Injectable` component of `root` and its children, inactive ones included, in hierarchy
    /// order (each object before its children).
    void Inject(SceneObject& root) const;
    /// Injects every object of this container's scene (a scene function calls it once the scene is built,
    /// before anything wakes).
    void InjectScene() const;
    /// Copies `original` into the active scene at a world pose and injects the copy before any of it wakes; the
    /// copy's root then takes the original's active flag (a copy of an inactive template stays inactive).
    SceneObject* Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation) const;

private:
    struct Binding {
        std::type_index type;
        std::shared_ptr<void> instance;
    };
    std::vector<Binding> bindings;
};

}  // namespace engine

// Bindings are exact types: a service bound as T resolves only as T. Services are plain objects shared by
// `shared_ptr`, so a component keeps the one it was given when it is copied, and services outlive the objects
// that hold them. A copy is made under an inactive holder so that no Awake runs before injection; the holder is
// destroyed at the end of the frame.
