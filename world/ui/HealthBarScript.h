#pragma once
// The health label and the player's death: the death runs once per life, at the first frame that finds the
// health at 0 or below; the end of the death animation stops the game's clock.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

/// On the HUD.
class HealthBarScript : public engine::Behaviour<HealthBarScript> {
public:
    engine::Ref<engine::SceneObject> player;  ///< the player object (carries PlayerManager)
    engine::Ref<engine::Text> _health_text;   ///< the health label

    /// The animation event at the end of the death animation: sets the time scale to 0 while the death panel is
    /// shown.
    void StopTime();
    /// The death: animation, sound, the fire button released, the death panel.
    void DeadEffects();

    void Update() override;
};
