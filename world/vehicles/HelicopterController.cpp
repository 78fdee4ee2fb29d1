/*
 * Switches the vehicle panel and camera together, but hands the look area the aircraft itself
 * where a car hands over its camera.
 */
#include "world/vehicles/HelicopterController.h"

#include "world/player/LookAroundScript.h"

void HelicopterController::TurnOnOffVehicleControllerPanel(bool on) {
    if (engine::SceneObject* panel = _vehicle_contr_panel.Get()) panel->SetActive(on);
    if (LookAroundScript* look = panel_of_car_cam_rotation.Get()) look->SetNewCamToControl(&Owner());
    if (engine::SceneObject* cam = _car_camera.Get()) cam->SetActive(on);
}
