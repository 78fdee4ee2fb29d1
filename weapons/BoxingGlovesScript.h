#pragma once
// The boxing gloves of the roster. This holds what the switcher calls (press and release put both gloves back
// where they started); the punches and their damage windows grow here.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector3.h"

/// On the gloves of the roster.
class BoxingGlovesScript : public engine::Behaviour<BoxingGlovesScript> {
public:
    bool isPunching = false;       ///< the fire button is held
    bool isLeftGlovePunch = true;  ///< the next punch is made by the left glove
    float nextTimeToPunch = 0;     ///< seconds of game time: no punch before
    float punch_cycle = 0.2f;      ///< seconds between two punches
    engine::Ref<engine::SceneObject> left_glove;
    engine::Ref<engine::SceneObject> right_glove;
    engine::Vector3 left_glove_init_position;    ///< recorded at start
    engine::Vector3 right_glove_init_position;   ///< recorded at start
    engine::Vector3 left_glove_init_localScale = engine::Vector3::one;   ///< recorded at start
    engine::Vector3 right_glove_init_localScale = engine::Vector3::one;  ///< recorded at start

    void Start() override;
    /// The press: punching on, both gloves back to their recorded poses.
    void StartPunching() { SetPunching(true); }
    /// The release: punching off, both gloves back to their recorded poses.
    void EndPunching() { SetPunching(false); }

private:
    void SetPunching(bool on);
};
