#pragma once
// The reward overlay of the menu's map start button: shown while the chosen map is unlocked by a rewarded ad.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On the map start button.
class StartSceneButtonRewardManager : public engine::Behaviour<StartSceneButtonRewardManager> {
public:
    engine::Ref<engine::SceneObject> reward_icon;  ///< the overlay over the start button

    /// Shows (true) or hides the overlay.
    void TurnRewardBlocker(bool turn);
};
