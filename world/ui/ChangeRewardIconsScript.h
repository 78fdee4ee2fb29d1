#pragma once
// An authoring tool on a catalogue page's button container: restyles the reward icons of the rewarded buttons
// (its direct children). Offered to the content author; the game never calls it.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Image;
}

/// On a page's button container.
class ChangeRewardIconsScript : public engine::Behaviour<ChangeRewardIconsScript> {
public:
    engine::Ref<engine::SceneObject> newRewardIcon;    ///< the pattern of the new reward icon
    engine::Ref<engine::Image> transparentRewardIcon;  ///< its colour is what `TurnAlfaToZero` applies

    /// Makes each reward icon's image fully transparent and puts a copy of `newRewardIcon` under the icon's
    /// first child (with the pattern's local pose and scale).
    void ChangeIcon();
    /// Gives each reward icon's image the colour of `transparentRewardIcon`.
    void TurnAlfaToZero();
};
