/*
 * Holds the current map choice and turns it into a scene load. SetUPNewMap stores the names,
 * LoadSelectedScene raises the loading panel, and OpenScene reads the stored scene name only after
 * the delay, so a choice made in between changes what is loaded.
 */
#include "world/ui/SelectedMapPanelScript.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetization/StartSceneButtonRewardManager.h"

void SelectedMapPanelScript::SetUPNewMap(std::shared_ptr<engine::Sprite> icon, const std::string& name,
                                         const std::string& scene_name, engine::Vector2 icon_position,
                                         engine::Vector3 icon_scale) {
    if (engine::Image* image = _map_icon.Get()) {
        image->sprite = std::move(icon);
        engine::Transform& t = image->GetTransform();
        // Depth is fixed at 0: an icon_position of (12, -30) becomes (12, -30, 0).
        t.SetLocalPosition({icon_position.x, icon_position.y, 0});
        t.SetLocalScale(icon_scale);
    }
    map_name = name;
    if (engine::Text* label = map_name_text.Get()) label->text = name;
    _scene_name = scene_name;
}

void SelectedMapPanelScript::TurnRewardBlockPanel(bool turn) {
    if (StartSceneButtonRewardManager* reward = start_button_reward_man.Get()) reward->TurnRewardBlocker(turn);
}

void SelectedMapPanelScript::LoadSelectedScene() {
    if (engine::SceneObject* panel = _loading_panel.Get()) panel->SetActive(true);
    Invoke("OpenScene", kOpenSceneDelay, [this] { OpenScene(); });
}

void SelectedMapPanelScript::OpenScene() {
    // The check must come before the load: the load's result is discarded, so nothing later would
    // take the loading panel down.
    if (engine::SceneManager::IndexOf(_scene_name) < 0) {
        engine::Log::Error("SelectedMapPanelScript: no scene named '{0}' to open", _scene_name);
        if (engine::SceneObject* panel = _loading_panel.Get()) panel->SetActive(false);
        return;
    }
    (void)engine::SceneManager::LoadSceneAsync(_scene_name);
}
