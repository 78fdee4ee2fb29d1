/*
 * Applies a hit to one body part, takes the same amount from the creature that owns it, and
 * detaches the part once its own health is used up. ObjectTouchedByBullet does the accounting and
 * picks the piece to detach; Sever frees that piece and starts its timed deletion.
 */
#include "creatures/PartOfBodyScript.h"

#include "creatures/MobBasicBehavior.h"
#include "creatures/destroyPartOfBody.h"
#include "engine/core/Log.h"
#include "world/player/MobsController.h"

using engine::SceneObject;

void PartOfBodyScript::ObjectTouchedByBullet(SceneObject* /*source*/, float power, float damage) {
    if (!isItAlivePart) return;
    MobBasicBehavior* mob = nullptr;
    if (SceneObject* holder = BodyHolderObj.Get()) mob = holder->GetComponent<MobBasicBehavior>();
    if (mob) {
        mob->_isActive = true;
        if (MobsController* registry = mob->_mobs_controller_obj.Get()) registry->isSmthActive = true;
    }
    _body_part_health -= damage;
    if (mob) mob->_health -= damage;
    if (_body_part_health > 0) return;

    if (isToilet) {
        Sever(Owner(), power);
        return;
    }
    engine::Log::Info("true");
    if (SceneObject* skin = partOfskin.Get()) skin->SetActive(false);
    if (SceneObject* copy = partOfBodyRealObj.Get()) {
        copy->SetActive(true);
        Sever(*copy, power);
    } else {
        // With no copy to throw off, the part still has to stop taking damage.
        isItAlivePart = false;
    }
}

void PartOfBodyScript::Sever(SceneObject& piece, float /*power*/) {
    piece.transform.SetParent(nullptr, true);
    // Later hits now return at the top of ObjectTouchedByBullet, so a part is severed once.
    isItAlivePart = false;
    if (auto* deleter = piece.GetComponent<destroyPartOfBody>()) deleter->SetUpDeleting(4, 8);
}
