/*
 * Passes the open or close request to the linked window's panel; an empty link to either ends the
 * call quietly.
 */
#include "persistence/JsonSaveLoadController.h"

#include "persistence/SaverWindowManager.h"

void JsonSaveLoadController::OpenSaverWindow(bool turn) {
    SaverWindowManager* window = saver_window_manager.Get();
    if (!window) return;
    if (engine::SceneObject* panel = window->_progress_saver_panel.Get()) panel->SetActive(turn);
}
