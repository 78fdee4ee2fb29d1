#pragma once
// The gravity gun: grabs, carries and throws bodies, and places catalogue objects at the crosshair. This holds
// what the weapon switcher and the map's clean-up call; grabbing, carrying and spawning grow here.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// The gravity gun of the roster ("GravityGun").
class GravityGun : public engine::Behaviour<GravityGun> {
public:
    engine::Ref<engine::SceneObject> _gravity_drag_button;  ///< the HUD's take/put button
    engine::Ref<engine::SceneObject> _object_for_spawn;     ///< the catalogue template the next shot places
    engine::Ref<engine::SceneObject> _template_Object_to_move;  ///< the placement ghost, if any

    /// The fire of the gun.
    void SpawnObj() {}
    /// Shows the take/put button.
    void TurnOnGravity() { SetButton(true); }
    /// Hides the take/put button.
    void TurnOffGravity() { SetButton(false); }
    /// Drops what the gun carries.
    void Put() {}
    /// Destroys the placement ghost, if any.
    void DeleteTemplateOfProp();
    /// Forgets the chosen template.
    void SetNullObjForSpawn() { _object_for_spawn.Reset(); }
    /// Chooses the template the next shot places.
    void SetNewObjForSpawn(engine::SceneObject* template_object) { _object_for_spawn = template_object; }

private:
    void SetButton(bool on) {
        if (engine::SceneObject* b = _gravity_drag_button.Get()) b->SetActive(on);
    }
};
