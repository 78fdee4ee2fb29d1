/*
 * Hands this container to the Injectable components of a tree or a whole scene, and copies
 * templates so that injection comes before waking.
 */
#include "engine/services/Container.h"

#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Injectable.h"

namespace engine {

Container& Container::Of(Scene& scene) { return scene.GetOrAddSystem<Container>(); }

void Container::Inject(SceneObject& root) const {
    for (Injectable* target : root.GetComponentsInChildren<Injectable>(true)) target->Inject(*this);
}

void Container::InjectScene() const {
    for (SceneObject* root : GetScene().RootObjects()) Inject(*root);
}

SceneObject* Container::Instantiate(const SceneObject& original, const Vector3& position,
                                    const Quaternion& rotation) const {
    SceneObject* holder = SceneObject::Create("Injection holder");
    // An inactive parent keeps the copy from waking while it is made.
    holder->SetActive(false);
    SceneObject* copy = engine::Instantiate(original, position, rotation, &holder->transform);
    const bool active = copy->ActiveSelf();
    // Detaching would otherwise make an active copy wake before Inject; its own flag returns
    // afterwards.
    copy->SetActive(false);
    copy->transform.SetParent(nullptr, true);
    // Without a parent, local scale is world scale, so the copy matches the original's size.
    copy->transform.SetLocalScale(original.transform.LossyScale());
    Destroy(holder);
    Inject(*copy);
    copy->SetActive(active);
    return copy;
}

}  // namespace engine
