#include "weapons/GravityGun.h"

#include "engine/core/Objects.h"

void GravityGun::DeleteTemplateOfProp() {
    if (engine::SceneObject* ghost = _template_Object_to_move.Get()) engine::Destroy(ghost);
    _template_Object_to_move.Reset();
}
