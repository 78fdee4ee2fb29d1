/*
 * Each frame picks one registered door within reach of the player and shows the button for it.
 * OpenClose acts on that stored choice instead of searching again.
 */
#include "world/props/WoodDoorController.h"

#include "engine/ui/Text.h"
#include "world/props/WoodDoorScript.h"

using engine::SceneObject;

void WoodDoorController::AddDoorToList(SceneObject* door) { doors.emplace_back(door); }

void WoodDoorController::OpenClose() {
    if (SceneObject* door = closestDoorToPlayer.Get())
        if (auto* script = door->GetComponent<WoodDoorScript>()) script->OpenCloseDoor();
}

void WoodDoorController::Update() {
    SceneObject* button = openCloseButton.Get();
    auto showButton = [button](bool on) {
        if (button) button->SetActive(on);
    };
    if (doors.empty()) {
        showButton(false);
        closestDoorToPlayer.Reset();
        return;
    }
    // Has to run before the loop below, which uses each entry's object without a null check.
    std::erase_if(doors, [](const engine::Ref<SceneObject>& d) { return d.IsNone(); });

    SceneObject* player = _player.Get();
    bool found = false;
    if (player)
        for (auto& entry : doors) {
            SceneObject* door = entry.Get();
            // With the default reach of 5, doors listed at distances 2 and 4 both pass and the
            // later one, at 4, is kept; a door at exactly 5 fails.
            if (engine::Vector3::Distance(player->transform.Position(), door->transform.Position()) < minDistance) {
                closestDoorToPlayer = door;
                found = true;
            }
        }
    if (!found) {
        showButton(false);
        closestDoorToPlayer.Reset();
        return;
    }
    showButton(true);
    auto* script = closestDoorToPlayer->GetComponent<WoodDoorScript>();
    if (engine::Text* label = buttonText.Get()) label->text = script && script->isDoorOpened ? "CLOSE" : "OPEN";
}
