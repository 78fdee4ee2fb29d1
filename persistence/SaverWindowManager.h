#pragma once
// The save window. This holds the panel that the scene's save controller shows and hides; the save list,
// the cards and saving and loading grow here.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// The save window (kept across scene loads when created early).
class SaverWindowManager : public engine::Behaviour<SaverWindowManager> {
public:
    engine::Ref<engine::SceneObject> _progress_saver_panel;  ///< the progress-saver panel
};
