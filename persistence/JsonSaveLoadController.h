#pragma once
// The scene's save and load controller. This holds the link to the save window and the opener the HUD
// calls at death; snapshots, saving and re-creation grow here.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

class MobsController;
class SaverWindowManager;

/// One per map scene.
class JsonSaveLoadController : public engine::Behaviour<JsonSaveLoadController> {
public:
    engine::Ref<engine::Transform> _player;                 ///< the player, whose position a snapshot records
    engine::Ref<MobsController> mob_contr;                  ///< the registry that saving reads and loading fills
    engine::Ref<SaverWindowManager> saver_window_manager;   ///< the save window linked to this controller

    /// Shows (true) or hides (false) the linked window's progress-saver panel; nothing without a window.
    void OpenSaverWindow(bool turn);
};
