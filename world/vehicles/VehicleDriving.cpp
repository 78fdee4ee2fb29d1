#include "world/vehicles/VehicleDriving.h"

#include "engine/core/Log.h"

void VehicleDriving::GetOutCar() {
    isInCar = false;
    if (engine::SceneObject* panel = playerControllerPanel.Get()) panel->SetActive(true);
    engine::Log::Info("Get Out");
    engine::SceneObject& player = Owner();
    engine::Transform& t = player.transform;
    if (t.Parent()) {
        t.SetLocalPosition({get_in_position_saved.x, 0.4f, get_in_position_saved.z});
        t.SetParent(nullptr, true);
    }
    player.SetActive(true);
    // The quaternion's first two components taken as degrees: upright, facing the world's forward axis within
    // about a degree.
    const engine::Quaternion q = t.Rotation();
    t.SetEulerAngles({q.x, q.y, 0});
}
