#pragma once
// The menu's two panels: the main panel and the map selection panel.
// Threading: main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class MenuSceneUIcontroller : public engine::Behaviour<MenuSceneUIcontroller> {
public:
    engine::Ref<engine::SceneObject> MainScenePanel;   ///< the menu's main panel
    engine::Ref<engine::SceneObject> MapWindowsPanel;  ///< the map selection panel

    /// The Play button: hides the main panel, shows the map panel.
    void PlayButton();
    /// The map panel's back button: the reverse.
    void BackFromMapWindows();

private:
    void ShowPanels(bool main, bool maps);
};
