/*
 * Keeps a door's open flag in step with its animation triggers and sound, and checks each frame
 * whether the door hands over to its voxel version or goes. Awake comes first, since it finds the
 * animator and the sound that OpenCloseDoor uses.
 */
#include "world/props/WoodDoorScript.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "world/props/PropScript.h"
#include "world/props/WoodDoorController.h"

void WoodDoorScript::Awake() {
    if (auto* controller = engine::FindObjectOfType<WoodDoorController>(true)) controller->AddDoorToList(&Owner());
    anim = GetComponent<engine::Animator>();
    doorOpenSound = GetComponent<engine::AudioSource>();
}

void WoodDoorScript::OpenCloseDoor() {
    // Taken before the flip, because the trigger depends on the state being left.
    const bool wasOpen = isDoorOpened;
    isDoorOpened = !isDoorOpened;
    if (engine::Animator* a = anim.Get()) a->SetTrigger(wasOpen ? "close" : "open");
    if (engine::AudioSource* sound = doorOpenSound.Get()) sound->Play();
}

void WoodDoorScript::Update() {
    // Only a voxel version that existed and is gone removes the door; a door authored without one stays.
    if (voxelDoor.Id() != engine::HandleId{} && voxelDoor.IsNone()) {
        engine::Destroy(&Owner());
        return;
    }
    auto* prop = GetComponent<PropScript>();
    // Nothing records that the switch was made, so the steps below repeat each frame while the
    // flag is set; a first child that appears late still loses its rigid body.
    if (!prop || !prop->isItAbleToCheckPhysics) return;
    if (auto* look = GetComponentInChildren<engine::MeshRenderer>()) look->SetEnabled(false);
    engine::SceneObject* voxels = voxelDoor.Get();
    if (!voxels) return;
    voxels->SetActive(true);
    if (engine::Transform* first = voxels->transform.GetChild(0))
        if (auto* body = first->Owner().GetComponent<engine::Rigidbody>()) engine::DestroyImmediate(body);
}
