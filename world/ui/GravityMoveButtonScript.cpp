/*
 * Records the requested state, even without a gun, then calls the gun's Take or Put.
 */
#include "world/ui/GravityMoveButtonScript.h"

#include "weapons/GravityGun.h"

void GravityMoveButtonScript::TakeMode(bool turn) {
    isTaking = turn;
    GravityGun* gun = gravity_gun_script.Get();
    if (!gun) return;
    if (turn)
        gun->Take();
    else
        gun->Put();
}
