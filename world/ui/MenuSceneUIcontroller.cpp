/*
 * Both buttons go through ShowPanels with opposite values, so showing one panel hides the other.
 */
#include "world/ui/MenuSceneUIcontroller.h"

void MenuSceneUIcontroller::PlayButton() { ShowPanels(false, true); }

void MenuSceneUIcontroller::BackFromMapWindows() { ShowPanels(true, false); }

void MenuSceneUIcontroller::ShowPanels(bool main, bool maps) {
    if (engine::SceneObject* panel = MainScenePanel.Get()) panel->SetActive(main);
    if (engine::SceneObject* panel = MapWindowsPanel.Get()) panel->SetActive(maps);
}
