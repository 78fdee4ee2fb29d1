/*
 * Runs a mine from flight to burst. A contact swaps the thrown mine for an armed copy fixed to the
 * object it hit, while the physics step counts down in both states. The countdown and the chain
 * reaction end in the same burst, and a shared flag lets only the first of them through.
 */
#include "weapons/MineScript.h"

#include "creatures/SteveBotController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "voxel/quarrix/Explosive.h"
#include "weapons/BombSphereScript.h"
#include "weapons/Demo_Bomb.h"
#include "world/player/MobsController.h"
#include "world/player/PlayerManager.h"

using engine::SceneObject;

void MineScript::Start() {
    if (auto* bomb = GetComponent<Shardel::Demo_Bomb>()) TimeToBurst = bomb->triggerDelay;
    if (engine::AudioSource* b = beep.Get()) b->SetVolume(2);
}

void MineScript::Update() {
    // An armed mine is put back at its stored local position each frame, so it follows its parent
    // but cannot drift on it.
    if (isItActivated) {
        GetTransform().SetLocalPosition(holdedPosition);
    } else if (SceneObject* target = obj_to_look_at.Get()) {
        GetTransform().LookAt(target->transform);
    }
}

void MineScript::FixedUpdate() {
    TimeToBurst -= engine::Time::kFixedDeltaTime;
    // With 0.1 s at the start, the steps leave 0.08, 0.06 and 0.04, so the third one bursts.
    if (TimeToBurst > kBurstAt + engine::Time::kTimeEpsilon || isBursted) return;
    isBursted = true;
    if (engine::AudioSource* sound = burst.Get()) {
        sound->Play();
        SceneObject& holder = sound->Owner();
        // A sound on its own object is detached first, or it would go with the mine and be cut
        // off; it is removed 2 s later.
        if (&holder != &Owner()) {
            holder.transform.SetParent(nullptr, true);
            engine::Destroy(&holder, 2.0f);
        }
    }
    Burst();
}

void MineScript::Burst() {
    engine::Destroy(&Owner());
    if (auto* bomb = GetComponent<Shardel::Demo_Bomb>()) bomb->Explode();
    if (auto* explosive = GetComponent<Quarrix::Explosive>()) explosive->Explode();
}

void MineScript::ExplodeRightNow() {
    if (isBursted) return;
    // Set before the explosions, so a chain that comes back to this mine returns at once.
    isBursted = true;
    Burst();
}

void MineScript::OnCollisionEnter(const engine::Collision& collision) {
    if (isItActivated || !collision.gameObject) return;
    SceneObject& hit = *collision.gameObject;
    if (hit.GetComponent<PlayerManager>() || hit.GetComponent<SteveBotController>()) return;
    // Once stuck the thrown mine is gone: a second contact in the same step must not stick another copy.
    if (Owner().IsBeingDestroyed()) return;
    if (SceneObject* target = obj_to_look_at.Get()) GetTransform().LookAt(target->transform);
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    if (auto* box = GetComponent<engine::BoxCollider>()) box->SetEnabled(false);

    isItActivated = true;
    SceneObject* armedTemplate = mine.Get();
    if (armedTemplate) {
        SceneObject* copy = engine::Instantiate(*armedTemplate, GetTransform().Position(), GetTransform().Rotation());
        copy->transform.SetParent(&hit.transform, true);
        if (auto* armed = copy->GetComponent<MineScript>()) {
            // Read after the parenting, because Update writes this value back as a position local
            // to the new parent.
            armed->holdedPosition = copy->transform.LocalPosition();
            armed->ActivateMine();
        }
        auto* ownVolume = GetComponent<BombSphereScript>();
        auto* copyVolume = copy->GetComponent<BombSphereScript>();
        // The copy comes from a template, so the damage set on the thrown mine has to be carried
        // over.
        if (ownVolume && copyVolume) copyVolume->_damage = ownVolume->_damage;
        if (auto* registry = engine::FindObjectOfType<MobsController>()) registry->buildings.emplace_back(copy);
    }
    engine::Destroy(&Owner());
}

void MineScript::ActivateMine() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    isItActivated = true;
    BeepSound();
}

void MineScript::BeepSound() {
    if (engine::AudioSource* b = beep.Get()) b->Play();
    if (SceneObject* light = timer.Get()) light->SetActive(!light->ActiveSelf());
    // Chosen anew at each beep: with 0.8 s the gap drops to about 0.27 s once 2 s or less are
    // left.
    const float wait = TimeToBurst > 2 ? time_between_beeps : time_between_beeps / 3;
    Invoke("BeepSound", wait, [this] { BeepSound(); });
}
