#pragma once
// A damageable body part of a creature: its share of the creature's health and the damage entry that weapons,
// traps and other creatures call. Acid and impact break-off grow here.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On each body part object.
class PartOfBodyScript : public engine::Behaviour<PartOfBodyScript> {
public:
    engine::Ref<engine::SceneObject> BodyHolderObj;  ///< the creature's root (carries `MobBasicBehavior`)
    float _body_part_health = 0;   ///< the part's health
    bool isItAlivePart = true;     ///< still attached; a severed part ignores damage
    bool isToilet = true;          ///< solid part (true) or skinned part (false)
    engine::Ref<engine::SceneObject> partOfskin;         ///< skinned part: its piece of the skin
    engine::Ref<engine::SceneObject> partOfBodyRealObj;  ///< skinned part: the hidden copy that flies off
    float MinImpulsToDestruct = 10000;  ///< impact force above which the part breaks off
    bool isPartAcided = false;          ///< acid has started on this part

    /// The damage entry: wakes the creature and the scene, takes the damage from the part and the creature,
    /// and severs the part when its health is gone. `source` is not read.
    void ObjectTouchedByBullet(engine::SceneObject* source, float power, float damage);

private:
    void Sever(engine::SceneObject& piece, float power);
};
