/*
 * Passes the map's data to the selected-map panel and ties the badge to a preference, which Awake
 * reads and SelectNewMap writes, both through SeenKey.
 */
#include "world/ui/MapButtonScript.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "world/ui/SelectedMapPanelScript.h"

void MapButtonScript::Awake() {
    if (engine::Prefs::GetInt(SeenKey()) != 1 && isItNewMap)
        if (engine::SceneObject* badge = new_icon.Get()) badge->SetActive(true);
}

void MapButtonScript::SelectNewMap() {
    engine::SceneObject* panelObject = SelectedMapPanel.Get();
    SelectedMapPanelScript* panel = panelObject ? panelObject->GetComponent<SelectedMapPanelScript>() : nullptr;
    if (panel) {
        panel->SetUPNewMap(_map_icon, _map_name, _scene_name, selected_map_icon_position, selected_map_icon_scale);
        panel->TurnRewardBlockPanel(isItRewardedMap);
    } else {
        engine::Log::Warning("MapButtonScript: {0} has no selected-map panel", Owner().name);
    }
    // Recorded even when the panel is missing, so the badge does not return the next time the menu
    // is built.
    engine::Prefs::SetInt(SeenKey(), 1);
    if (engine::SceneObject* badge = new_icon.Get()) badge->SetActive(false);
}
