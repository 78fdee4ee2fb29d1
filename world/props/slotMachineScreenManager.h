#pragma once
// Moves the slot machine's screen under the machine's voxel model once the model has been built as the
// machine's second child.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// On a slot machine.
class slotMachineScreenManager : public engine::Behaviour<slotMachineScreenManager> {
public:
    engine::Ref<engine::SceneObject> screen_obj;  ///< the machine's screen
    bool is_screen_moved = false;

    void Update() override;
};
