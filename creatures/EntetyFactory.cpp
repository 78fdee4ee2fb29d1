/*
 * Copies a whole creature object, then finds the behaviour on the copy that corresponds to the one
 * passed in.
 */
#include "creatures/EntetyFactory.h"

#include <vector>

#include "creatures/MobBasicBehavior.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Container.h"

MobBasicBehavior* EntetyFactory::Create(const MobBasicBehavior& behaviour, const engine::Vector3& position,
                                        const engine::Quaternion& rotation) const {
    const std::vector<MobBasicBehavior*> originals = behaviour.GetComponents<MobBasicBehavior>();
    engine::SceneObject* copy = container->Instantiate(behaviour.Owner(), position, rotation);
    copy->transform.SetPositionAndRotation(position, rotation);
    const std::vector<MobBasicBehavior*> copies = copy->GetComponents<MobBasicBehavior>();
    // An object may carry several behaviours, so the match goes by position in the component list:
    // the template's second yields the copy's second.
    for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
        if (originals[i] == &behaviour) return copies[i];
    return nullptr;
}
